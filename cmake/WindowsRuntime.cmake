# Windows builds: every program is built into one folder, bin/, and what it needs at run time
# (Qt's DLLs and plugins, the compiler's runtime DLLs) is placed beside it, there and where it
# is installed. So the tests run from the build as they would once installed.
# include() before the programs are defined; kv_windows_runtime() after all of them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

function(kv_collect_programs directory result)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(programs)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL EXECUTABLE)
            list(APPEND programs ${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        kv_collect_programs(${subdirectory} more)
        list(APPEND programs ${more})
    endforeach()
    set(${result} ${programs} PARENT_SCOPE)
endfunction()

function(kv_windows_runtime)
    # The compiler's own DLLs (libstdc++, libgcc_s, libwinpthread) are where it finds them.
    set(search)
    foreach(library libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(folder ${path} DIRECTORY)
        get_filename_component(folder ${folder} REALPATH)
        list(APPEND search ${folder})
    endforeach()
    set(plugin_dir)
    set(installed_plugins)
    if(KV_BUILD_GUI)
        # Qt's DLLs are in the folder of Qt6Core.dll, its plugins in one folder per type.
        get_target_property(core Qt6::Core LOCATION)
        get_filename_component(qt_bin ${core} DIRECTORY)
        list(PREPEND search ${qt_bin})
        get_target_property(platform Qt6::QWindowsIntegrationPlugin LOCATION)
        get_filename_component(plugin_dir ${platform} DIRECTORY)
        get_filename_component(plugin_dir ${plugin_dir} DIRECTORY)
        # What windeployqt would place for a widgets program, of what this Qt has.
        set(installed_plugins platforms/qwindows.dll)
        foreach(type styles imageformats)
            file(GLOB files RELATIVE ${plugin_dir} ${plugin_dir}/${type}/*.dll)
            list(APPEND installed_plugins ${files})
        endforeach()
    endif()
    set(build_plugins ${installed_plugins})
    if(KV_BUILD_GUI)
        # The tests run without a display.
        list(APPEND build_plugins platforms/qoffscreen.dll)
    endif()
    # kvw is installed alone in the folder that goes on the PATH (share/CMakeLists.txt), where
    # no DLL of another program's can be picked up: it carries the compiler's runtime itself.
    if(TARGET kvw)
        target_link_options(kvw PRIVATE -static)
    endif()
    find_program(KV_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump objdump REQUIRED)

    kv_collect_programs(${PROJECT_SOURCE_DIR} programs)
    add_custom_target(windows_runtime ALL
        COMMAND ${CMAKE_COMMAND} -DKV_DEPLOY_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                "-DKV_DEPLOY_SEARCH=${search}" "-DKV_DEPLOY_PLUGINS=${build_plugins}"
                -DKV_QT_PLUGIN_DIR=${plugin_dir} -DKV_OBJDUMP=${KV_OBJDUMP}
                -P ${PROJECT_SOURCE_DIR}/cmake/WindowsDeploy.cmake
        COMMENT "Placing the DLLs and plugins the programs need beside them" VERBATIM)
    add_dependencies(windows_runtime ${programs})

    # Installed programs get theirs once every program is installed.
    install(CODE "
        set(KV_DEPLOY_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        set(KV_DEPLOY_SEARCH \"${search}\")
        set(KV_DEPLOY_PLUGINS \"${installed_plugins}\")
        set(KV_QT_PLUGIN_DIR \"${plugin_dir}\")
        set(KV_OBJDUMP \"${KV_OBJDUMP}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsDeploy.cmake\")")
endfunction()
