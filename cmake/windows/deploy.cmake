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
# The user's guide with its pictures, which 說明 > 使用說明 shows, in the folder "guide".
if(ORVEL_WITH_GUI)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/guide.en.md
            DESTINATION guide)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION guide)
endif()

# The imports of the programs and plugins, followed to the end, copied beside the programs.
set(orvel_deploy_files)
foreach(program ${ORVEL_PROGRAMS})
    list(APPEND orvel_deploy_files "$<TARGET_FILE:${program}>")
endforeach()
set(orvel_strip_plugins)
foreach(plugin ${ORVEL_PLUGINS})
    list(APPEND orvel_deploy_files "${orvel_qt_prefix}/plugins/${plugin}")
    list(APPEND orvel_strip_plugins "\${CMAKE_INSTALL_PREFIX}/${plugin}")
endforeach()
install(CODE "
    set(ORVEL_DEPLOY_FILES \"${orvel_deploy_files}\")
    set(ORVEL_DLL_FOLDERS \"${ORVEL_DLL_FOLDERS}\")
    set(ORVEL_STRIP_PLUGINS \"${orvel_strip_plugins}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/deploy-dlls.cmake\")
")
