# The Windows installer ORVEL-<version>-win64.exe, made by CPack's NSIS generator with this
# project's own script (NSIS.template.in, its texts in installer-texts.nsh), and beside it the
# portable ORVEL-<version>-win64-portable.zip: the same programs in a folder of their own, without
# the installer's marker, so they keep ORVEL.INI beside themselves (scripts/windows makes both).
# The installer installs for every user when the person installing may (an administrator: Program
# Files, the machine's Start menu) and for that person alone otherwise (their local application
# folder, their Start menu), updates an installed copy in place, offers a desktop shortcut and
# orvel-cli on the PATH, adds ORVEL to "Open with" of .xml files without taking the type from the
# program that opens them, and uninstalls what it installed. The settings (ORVEL.INI), the
# transmission history and the profiles are the user's and stay.
set(CPACK_GENERATOR NSIS ZIP)
# The values below reach the NSIS script as they are written here (backslashes, quotes, $).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ORVEL)
set(CPACK_PACKAGE_VENDOR ORVEL)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Time programmes for bell and clock stations")
set(CPACK_PACKAGE_FILE_NAME "ORVEL-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ORVEL)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ORVEL)
# The install folder's root holds the programs; the Debian package's /usr must not leak in.
set(CPACK_PACKAGING_INSTALL_PREFIX "")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DISPLAY_NAME ORVEL)
set(CPACK_NSIS_PACKAGE_NAME ORVEL)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/data/icons/org.orvel.Orvel.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/data/icons/org.orvel.Orvel.ico")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer: the default 32-bit stub needs the 32-bit Windows layer, which 64-bit-only
# Wine (and a Windows without it) does not have. The target goes to makensis as one argument,
# which CPack's own pre-arguments would split.
set(CPACK_NSIS_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/makensis-amd64")

# "Open with ORVEL" for .xml: ORVEL's own type and the .xml type's list of other programs, in the
# machine's or the user's classes as the installation is.
string(JOIN "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "WriteRegStr SHCTX 'Software\\Classes\\ORVEL.Profile' '' 'ORVEL profile'"
    "WriteRegStr SHCTX 'Software\\Classes\\ORVEL.Profile\\DefaultIcon' '' '$INSTDIR\\orvel.exe,0'"
    "WriteRegStr SHCTX 'Software\\Classes\\ORVEL.Profile\\shell\\open\\command' '' '\"$INSTDIR\\orvel.exe\" \"%1\"'"
    "WriteRegStr SHCTX 'Software\\Classes\\.xml\\OpenWithProgids' 'ORVEL.Profile' ''"
    "WriteRegStr SHCTX 'Software\\Classes\\Applications\\orvel.exe' 'FriendlyAppName' 'ORVEL'"
    "WriteRegStr SHCTX 'Software\\Classes\\Applications\\orvel.exe\\SupportedTypes' '.xml' ''"
    "WriteRegStr SHCTX 'Software\\Classes\\Applications\\orvel.exe\\shell\\open\\command' '' '\"$INSTDIR\\orvel.exe\" \"%1\"'"
    "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")
string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegValue SHCTX 'Software\\Classes\\.xml\\OpenWithProgids' 'ORVEL.Profile'"
    "DeleteRegKey SHCTX 'Software\\Classes\\ORVEL.Profile'"
    "DeleteRegKey SHCTX 'Software\\Classes\\Applications\\orvel.exe'"
    "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")

# The portable zip is named apart from the installer (cpack-options.cmake), unpacks into a folder of
# its own and holds exactly what the installer installs.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake")
# The installer's script and its texts: CPack looks for NSIS.template.in in CPACK_MODULE_PATH
# before its own.
set(CPACK_ORVEL_NSIS_TEXTS "${CMAKE_CURRENT_LIST_DIR}/installer-texts.nsh")
list(PREPEND CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
include(CPack)
