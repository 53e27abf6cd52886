#!/usr/bin/env python3
"""The web site's assembly steps that are plain text work (tools/web.sh calls them):

  site.py compact FILE...                      the site's own pages and scripts as the browser gets
                                               them: without comments, indentation and blank lines
  site.py inline FILE MARK SCRIPT BEFORE AFTER puts a script's text in place of the one line MARK
  site.py room PICTURE...                      the memory the first tick takes for the pictures
  site.py fill FILE NAME=VALUE...              puts each VALUE in place of @NAME@ in FILE
  site.py constants FILE JSON                  the same for each NAME of the JSON file's object,
                                               its value written as JSON
  site.py words FILE JSON                      puts the page's word NAME of the JSON file's WORDS
                                               in place of @WORD:NAME@ in a page, as its text

Each writes its files in place (room prints its figure) and exits non-zero with a message when it
cannot do what it is asked.
"""
import html
import json
import re
import struct
import sys


def code_of(line):
    """A script's line without a comment after its code, where the code holds no open string."""
    comment = re.search(r'\s+// .*$', line)
    if comment:
        code = line[:comment.start()]
        if all(code.count(quote) % 2 == 0 for quote in '\'"`'):
            return code
    return line


def compact(paths):
    """Whole-line comments go, and in a script a comment after the code of its line; in a page its
    own comments go, and the style sheet loses its comments and the spaces around its punctuation."""
    for path in paths:
        text = open(path, encoding='utf-8').read()
        if path.endswith('.html'):
            text = re.sub(r'<!--.*?-->\n?', '', text, flags=re.S)
            text = re.sub(r'/\*.*?\*/\n?', '', text, flags=re.S)
            text = re.sub(r'(<style>)(.*?)(</style>)',
                          lambda m: m[1] + re.sub(r'\s*([{};:,])\s*', r'\1', m[2]) + '\n' + m[3],
                          text, flags=re.S)
        lines = [line.strip() for line in text.split('\n')]
        lines = [line for line in lines if line and not line.startswith('//')]
        if path.endswith('.js'):
            lines = [code_of(line) for line in lines]
        open(path, 'w', encoding='utf-8').write('\n'.join(lines) + '\n')


def inline(path, mark, script, before, after):
    text = open(path, encoding='utf-8').read()
    lines = text.split('\n')
    if lines.count(mark) != 1:
        sys.exit(f'{path}: no line of its own reads {mark}')
    body = open(script, encoding='utf-8').read().strip('\n')
    if before == '<script>' and ('</script' in body.lower() or '<!--' in body):
        sys.exit(f'{script} cannot go into a page: it holds </script or <!--')
    lines[lines.index(mark)] = before + body + after
    open(path, 'w', encoding='utf-8').write('\n'.join(lines))


def room(paths):
    """Every file, which the first tick reads and keeps, and the pixels (4 bytes each) of the
    largest picture: of the pictures it draws, the menu's background, a whole frame."""
    files, largest = 0, 0
    for path in paths:
        data = open(path, 'rb').read()
        files += len(data)
        if data[:2] == b'BM' and len(data) >= 26 and struct.unpack_from('<I', data, 14)[0] >= 40:
            width, height = struct.unpack_from('<ii', data, 18)
            largest = max(largest, abs(width) * abs(height))
    print(files + 4 * largest)


def fill(path, pairs):
    text = open(path, encoding='utf-8').read()
    for pair in pairs:
        name, _, value = pair.partition('=')
        if f'@{name}@' not in text:
            sys.exit(f'{path}: no @{name}@ to fill')
        text = text.replace(f'@{name}@', value)
    open(path, 'w', encoding='utf-8').write(text)


def constants(path, source):
    values = json.load(open(source, encoding='utf-8'))
    fill(path, [f'{name}={json.dumps(value, ensure_ascii=False, separators=(",", ":"))}'
                for name, value in values.items()])


def words(path, source):
    values = json.load(open(source, encoding='utf-8'))['WORDS']
    text = open(path, encoding='utf-8').read()

    def word(match):
        if match[1] not in values:
            sys.exit(f'{path}: no word {match[1]} in {source}')
        return html.escape(values[match[1]])
    open(path, 'w', encoding='utf-8').write(re.sub(r'@WORD:(\w+)@', word, text))


def main(args):
    if len(args) >= 2 and args[0] == 'compact':
        compact(args[1:])
    elif len(args) == 6 and args[0] == 'inline':
        inline(*args[1:])
    elif len(args) >= 2 and args[0] == 'room':
        room(args[1:])
    elif len(args) >= 3 and args[0] == 'fill':
        fill(args[1], args[2:])
    elif len(args) == 3 and args[0] == 'constants':
        constants(args[1], args[2])
    elif len(args) == 3 and args[0] == 'words':
        words(args[1], args[2])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
