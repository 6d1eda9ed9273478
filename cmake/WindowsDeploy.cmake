# Places beside every program in a folder the DLLs it needs and the Qt plugins, as windeployqt
# would: the DLLs named in the imports of each program and plugin, and in theirs in turn, taken
# from the given folders; a DLL none of them holds is Windows' own. Run as a script:
#   cmake -DKV_DEPLOY_DIR=folder "-DKV_DEPLOY_SEARCH=dir;dir" "-DKV_DEPLOY_PLUGINS=type/file.dll;..."
#         -DKV_QT_PLUGIN_DIR=dir -DKV_OBJDUMP=objdump -P WindowsDeploy.cmake
# or include()d by install code with those variables set.
cmake_minimum_required(VERSION 3.24)

file(GLOB programs "${KV_DEPLOY_DIR}/*.exe")
if(NOT programs)
    message(FATAL_ERROR "no programs in ${KV_DEPLOY_DIR}")
endif()

# Windows matches DLL names without regard to case, this machine's folders do not.
foreach(folder IN LISTS KV_DEPLOY_SEARCH)
    file(GLOB libraries "${folder}/*.dll")
    foreach(library IN LISTS libraries)
        get_filename_component(name ${library} NAME)
        string(TOLOWER ${name} key)
        if(NOT DEFINED source_${key})
            set(source_${key} ${library})
        endif()
    endforeach()
endforeach()

set(pending ${programs})
foreach(plugin IN LISTS KV_DEPLOY_PLUGINS)
    get_filename_component(type ${plugin} DIRECTORY)
    file(MAKE_DIRECTORY ${KV_DEPLOY_DIR}/${type})
    file(COPY_FILE ${KV_QT_PLUGIN_DIR}/${plugin} ${KV_DEPLOY_DIR}/${plugin} ONLY_IF_DIFFERENT)
    list(APPEND pending ${KV_QT_PLUGIN_DIR}/${plugin})
endforeach()

set(placed)
set(system)
while(pending)
    list(POP_FRONT pending file)
    execute_process(COMMAND ${KV_OBJDUMP} -p ${file} OUTPUT_VARIABLE headers
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${KV_OBJDUMP} cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER ${name} key)
        if(key IN_LIST placed OR key IN_LIST system)
            continue()
        endif()
        if(DEFINED source_${key})
            get_filename_component(found ${source_${key}} NAME)
            file(COPY_FILE ${source_${key}} ${KV_DEPLOY_DIR}/${found} ONLY_IF_DIFFERENT)
            list(APPEND placed ${key})
            list(APPEND pending ${source_${key}})
        elseif(key MATCHES "^(qt6|lib)")
            message(FATAL_ERROR "${file} needs ${name}, which is not in ${KV_DEPLOY_SEARCH}")
        else()
            list(APPEND system ${key})
        endif()
    endforeach()
endwhile()
message(STATUS "Placed in ${KV_DEPLOY_DIR}: ${placed} ${KV_DEPLOY_PLUGINS}")
