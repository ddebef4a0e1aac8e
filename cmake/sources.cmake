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

# System libraries the first window does not need are loaded when a function of theirs is first
# called, not at every start (the linker's delay-load import tables). For each name a delay
# import library lib<name>.a is made from the toolchain's import library into one folder that the
# target searches first, so the target's own link line stays as it is. 64-bit only: the 32-bit
# import libraries carry decorated names, and that build is only proved to build.
function(vp_delay_load target)
    if(NOT WIN32 OR NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
        return()
    endif()
    find_program(VP_DLLTOOL ${VP_MINGW_TRIPLE}-dlltool REQUIRED)
    find_program(VP_NM ${VP_MINGW_TRIPLE}-nm REQUIRED)
    set(folder ${CMAKE_BINARY_DIR}/delayload)
    file(MAKE_DIRECTORY ${folder})
    foreach(name ${ARGN})
        set(import /usr/${VP_MINGW_TRIPLE}/lib/lib${name}.a)
        set(delayed ${folder}/lib${name}.a)
        if(NOT EXISTS ${import})
            message(FATAL_ERROR "No import library ${import} to delay-load ${name}")
        endif()
        if(NOT EXISTS ${delayed} OR ${import} IS_NEWER_THAN ${delayed})
            execute_process(COMMAND ${VP_NM} -g --defined-only ${import}
                            OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
            # Functions have both the import pointer __imp_X and the thunk X; data has only the
            # pointer and cannot be delay-loaded, so it is left out.
            string(REGEX MATCHALL "[ \n]T [A-Za-z0-9_@?$]+" thunks "${symbols}")
            string(REGEX MATCHALL "__imp_[A-Za-z0-9_@?$]+" pointers "${symbols}")
            list(TRANSFORM thunks REPLACE "^[ \n]T " "")
            list(TRANSFORM pointers REPLACE "^__imp_" "")
            list(REMOVE_DUPLICATES pointers)
            set(def "EXPORTS\n")
            foreach(symbol ${pointers})
                if(symbol IN_LIST thunks)
                    string(APPEND def "${symbol}\n")
                endif()
            endforeach()
            # The DLL's own file name, as the import library records it.
            execute_process(COMMAND ${VP_DLLTOOL} --identify ${import}
                            OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE
                            COMMAND_ERROR_IS_FATAL ANY)
            file(WRITE ${folder}/${name}.def "${def}")
            execute_process(COMMAND ${VP_DLLTOOL} --input-def ${folder}/${name}.def
                                    --dllname ${dll} --output-delaylib ${delayed}
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endforeach()
    target_link_options(${target} PRIVATE -L${folder})
endfunction()
