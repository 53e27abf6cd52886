@echo off
rem VORANKA with the voice (s hlasom), which says in Slovak what the game shows: started from this
rem folder, the console window closes at once.
cd /d "%~dp0"
start "" voranka.exe --hlas
