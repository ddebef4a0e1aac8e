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

# What ships and what is measured is stripped: the debug information goes to <file>.debug beside
# it, and a debug link lets gdb find it again. Call in the folder that defines the target.
function(vp_split_debug target)
    if(WIN32 AND CMAKE_OBJCOPY AND CMAKE_STRIP)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
                    $<TARGET_FILE:${target}>.debug
            COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
            COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
                    $<TARGET_FILE:${target}>
            WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
            VERBATIM)
    endif()
endfunction()
