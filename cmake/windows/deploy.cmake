# What the Windows programs need beside them, found as windeployqt would: the DLLs they import
# (from the cross-built Qt and libical and the MinGW runtime, followed through their own imports;
# the system's DLLs are Windows' own and stay out), Qt's platform and style plugins, which Qt
# loads at run time, and Qt's own translations. Everything goes into the install folder's root,
# plugins and translations in the folders Qt looks in beside the program.
set(ORVEL_PROGRAMS orvel-cli orvel-station)
if(ORVEL_WITH_GUI)
    list(APPEND ORVEL_PROGRAMS orvel)
endif()
install(TARGETS ${ORVEL_PROGRAMS} RUNTIME DESTINATION .)

# The folders the DLLs come from: Qt's bin, libical's bin, the MinGW runtime.
get_target_property(orvel_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(orvel_qt_bin "${orvel_qtcore_dll}" DIRECTORY)
get_filename_component(orvel_qt_prefix "${orvel_qt_bin}" DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE orvel_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(orvel_gcc_dir "${orvel_libgcc}" DIRECTORY)
set(ORVEL_DLL_FOLDERS "${orvel_qt_bin}" "${orvel_gcc_dir}" "/usr/x86_64-w64-mingw32/lib")
foreach(prefix ${MINGW_PREFIXES})
    list(APPEND ORVEL_DLL_FOLDERS "${prefix}/bin")
endforeach()

set(ORVEL_PLUGINS platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll)
foreach(plugin ${ORVEL_PLUGINS})
    get_filename_component(folder ${plugin} DIRECTORY)
    install(FILES "${orvel_qt_prefix}/plugins/${plugin}" DESTINATION ${folder})
endforeach()
install(FILES /usr/share/qt6/translations/qtbase_zh_TW.qm DESTINATION translations)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The imports of the programs and plugins, followed to the end, copied beside the programs.
set(orvel_deploy_programs)
foreach(program ${ORVEL_PROGRAMS})
    list(APPEND orvel_deploy_programs "$<TARGET_FILE:${program}>")
endforeach()
set(orvel_deploy_plugins)
foreach(plugin ${ORVEL_PLUGINS})
    list(APPEND orvel_deploy_plugins "${orvel_qt_prefix}/plugins/${plugin}")
endforeach()
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND x86_64-w64-mingw32-objdump)
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES ${orvel_deploy_programs}
        MODULES ${orvel_deploy_plugins}
        DIRECTORIES ${ORVEL_DLL_FOLDERS}
        RESOLVED_DEPENDENCIES_VAR resolved
        UNRESOLVED_DEPENDENCIES_VAR unresolved
        PRE_EXCLUDE_REGEXES [[^([Aa][Pp][Ii]|[Ee][Xx][Tt])-[Mm][Ss]-]])
    foreach(dll \${unresolved})
        # Windows' own DLLs are not in the build's folders; anything else missing is a fault.
        if(dll MATCHES [[^(Qt6|lib|zlib)]])
            message(FATAL_ERROR \"\${dll} is needed and was not found in ${ORVEL_DLL_FOLDERS}\")
        endif()
    endforeach()
    file(INSTALL \${resolved} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
    # Without their symbols the DLLs are a tenth of the size (libstdc++ alone 24 MB).
    set(installed)
    foreach(dll \${resolved})
        get_filename_component(name \${dll} NAME)
        list(APPEND installed \"\${CMAKE_INSTALL_PREFIX}/\${name}\")
    endforeach()
    foreach(plugin ${ORVEL_PLUGINS})
        list(APPEND installed \"\${CMAKE_INSTALL_PREFIX}/\${plugin}\")
    endforeach()
    execute_process(COMMAND x86_64-w64-mingw32-strip --strip-unneeded \${installed}
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"x86_64-w64-mingw32-strip failed on the DLLs\")
    endif()
")
