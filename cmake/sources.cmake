# Source discovery by layer.

# Portable: src/<subsystem>/*.cpp except platform/, app/ and the window kit ui/ (the windows of
# a subsystem live one level deeper, in src/<subsystem>/ui/).
function(vp_portable_sources out)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/*.cpp)
    list(FILTER files EXCLUDE REGEX "/src/(platform|app|ui)/")
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Windows only: the window kit src/ui/*.cpp, src/<subsystem>/ui/*.cpp and src/platform/*.cpp.
function(vp_windows_sources out)
    file(GLOB kit CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/*.cpp)
    file(GLOB ui CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp)
    file(GLOB platform CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
    set(${out} ${kit} ${ui} ${platform} PARENT_SCOPE)
endfunction()
