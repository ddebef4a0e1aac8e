// Program entry: placeholder until the application object lands.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"Vellumpad", L"Vellumpad", MB_OK);
    return 0;
}
