# Places beside every program in a folder the DLLs it needs and the Qt plugins, as windeployqt
# would: the DLLs found by walking each program's imports (and each plugin's) through the
# given folders; what none of them holds is Windows' own. Run as a script:
#   cmake -DKV_DEPLOY_DIR=folder "-DKV_DEPLOY_SEARCH=dir;dir" "-DKV_DEPLOY_PLUGINS=type/file.dll;..."
#         -DKV_QT_PLUGIN_DIR=dir -DKV_OBJDUMP=objdump -P WindowsDeploy.cmake
# or include()d by install code with those variables set.
cmake_minimum_required(VERSION 3.24)

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${KV_OBJDUMP})

file(GLOB programs "${KV_DEPLOY_DIR}/*.exe")
if(NOT programs)
    message(FATAL_ERROR "no programs in ${KV_DEPLOY_DIR}")
endif()

# The plugins first, so that their own imports are walked from where they will be.
set(plugins)
foreach(plugin IN LISTS KV_DEPLOY_PLUGINS)
    get_filename_component(type ${plugin} DIRECTORY)
    file(MAKE_DIRECTORY ${KV_DEPLOY_DIR}/${type})
    file(COPY_FILE ${KV_QT_PLUGIN_DIR}/${plugin} ${KV_DEPLOY_DIR}/${plugin} ONLY_IF_DIFFERENT)
    list(APPEND plugins ${KV_DEPLOY_DIR}/${plugin})
endforeach()

# A program looks in its own folder first: what a previous run placed there is found there,
# and then copied again from its source below, so that a rebuilt Qt replaces it.
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${programs}
    LIBRARIES ${plugins}
    DIRECTORIES ${KV_DEPLOY_DIR} ${KV_DEPLOY_SEARCH}
    # Windows' API sets are no files of their own.
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    RESOLVED_DEPENDENCIES_VAR found
    UNRESOLVED_DEPENDENCIES_VAR system
    CONFLICTING_DEPENDENCIES_PREFIX conflicting)
if(conflicting_FILENAMES)
    message(FATAL_ERROR "DLLs found in two places: ${conflicting_FILENAMES}")
endif()
set(placed)
foreach(library IN LISTS found)
    get_filename_component(name ${library} NAME)
    foreach(folder IN LISTS KV_DEPLOY_SEARCH)
        if(EXISTS ${folder}/${name})
            file(COPY_FILE ${folder}/${name} ${KV_DEPLOY_DIR}/${name} ONLY_IF_DIFFERENT)
            list(APPEND placed ${name})
            break()
        endif()
    endforeach()
endforeach()
message(STATUS "Placed in ${KV_DEPLOY_DIR}: ${placed} ${KV_DEPLOY_PLUGINS}")
