// stb_vorbis's decoder, compiled in a file of its own: its short macros (L, R, C, TRUE) stay here.
// shell/clips.cpp declares what it uses with the same options.
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
// Its float-to-short conversion overflows an int on a broken stream's values: the clips convert
// the decoded values themselves.
#define STB_VORBIS_NO_INTEGER_CONVERSION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
