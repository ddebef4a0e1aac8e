# Precompiled headers: the system and library headers that most sources include are parsed once
# per target instead of once per file (windows.h with the shell and common-control headers, the
# test framework, the standard library). Only headers that are never our own go here, so that a
# source still includes what it uses and builds the same without them.

set(VP_PCH_STANDARD <algorithm> <array> <atomic> <cstdint> <functional> <map> <memory> <optional>
    <string> <string_view> <utility> <vector>)
set(VP_PCH_WINDOWS <windows.h> <commctrl.h> <commdlg.h> <shellapi.h> <shlobj.h>)
set(VP_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <thread>)
