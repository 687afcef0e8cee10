// The Win32 window tests' entry point: the thread is a COM apartment, as the
// program's is, for the shell's dialogs and the imaging component.

#include <gtest/gtest.h>
#include <objbase.h>

int main(int argc, char** argv) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
