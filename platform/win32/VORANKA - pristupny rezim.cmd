@echo off
rem VORANKA in its accessible mode (pristupny rezim), with the voice, as no screen reader hears
rem the desktop game: started from this folder, the console window closes at once.
cd /d "%~dp0"
start "" voranka.exe --pristupne --hlas
