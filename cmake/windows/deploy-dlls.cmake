# Run at install time (cmake/windows/deploy.cmake): copies into the install folder every DLL that
# the programs and plugins import, followed through the imports of those DLLs, from the build's
# DLL folders (ORVEL_DLL_FOLDERS), and strips them. Names are matched without letter case, as
# Windows does (CMake's own file(GET_RUNTIME_DEPENDENCIES) lowercases them and then misses
# Qt6Core.dll on a case-sensitive file system). A DLL found in none of the folders is Windows' own
# (KERNEL32.dll, USER32.dll, ...) unless its name says it comes with Qt, libical or MinGW: then the
# install fails.
#   ORVEL_DEPLOY_FILES   the programs and plugins
#   ORVEL_DLL_FOLDERS    where their DLLs come from
set(known)
foreach(folder ${ORVEL_DLL_FOLDERS})
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll ${dlls})
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED found_${key})
            set(found_${key} "${dll}")
        endif()
    endforeach()
endforeach()

set(queue ${ORVEL_DEPLOY_FILES})
set(copied)
while(queue)
    list(POP_FRONT queue file)
    execute_process(COMMAND x86_64-w64-mingw32-objdump -p "${file}" OUTPUT_VARIABLE dump
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "x86_64-w64-mingw32-objdump cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(line ${imports})
        string(REGEX REPLACE "DLL Name: " "" name "${line}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" key)
        if(DEFINED found_${key})
            list(FIND copied "${key}" at) # install scripts run without the policy for IN_LIST
            if(at EQUAL -1)
                list(APPEND copied ${key})
                list(APPEND queue "${found_${key}}")
                file(INSTALL "${found_${key}}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
            endif()
        elseif(key MATCHES "^(qt6|lib|zlib)")
            message(FATAL_ERROR "${file} needs ${name}, which is in none of ${ORVEL_DLL_FOLDERS}")
        endif()
    endforeach()
endwhile()

# Without their symbols the DLLs are a fraction of the size (libstdc++ alone 24 MB).
set(installed)
foreach(key ${copied})
    get_filename_component(name "${found_${key}}" NAME)
    list(APPEND installed "${CMAKE_INSTALL_PREFIX}/${name}")
endforeach()
execute_process(COMMAND x86_64-w64-mingw32-strip --strip-unneeded ${installed} ${ORVEL_STRIP_PLUGINS}
                RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "x86_64-w64-mingw32-strip failed on the DLLs")
endif()
