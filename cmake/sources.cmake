# Source discovery by layer.

# Portable: src/<subsystem>/*.cpp except platform/ and app/ (ui/ lives one level deeper).
function(vp_portable_sources out)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/*.cpp)
    list(FILTER files EXCLUDE REGEX "/src/(platform|app)/")
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Windows only: src/<subsystem>/ui/*.cpp and src/platform/*.cpp.
function(vp_windows_sources out)
    file(GLOB ui CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp)
    file(GLOB platform CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
    set(${out} ${ui} ${platform} PARENT_SCOPE)
endfunction()
