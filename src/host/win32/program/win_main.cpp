// Entry point of Glyphorama.scr. Placeholder until the start-up code lands.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
