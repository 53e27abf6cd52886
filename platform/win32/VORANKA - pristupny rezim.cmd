@echo off
rem VORANKA in its accessible mode (pristupny rezim): started from this folder, the
rem console window closes at once.
cd /d "%~dp0"
start "" voranka.exe --pristupne
