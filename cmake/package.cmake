# The package of the platform: the Windows installer (cmake/windows/installer.cmake), or the
# Debian package below.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows/installer.cmake)
    return()
endif()
# The Debian package, built by `cpack` in a configured build folder (scripts/package does it in a
# Release build of its own). Its library dependencies are found by dpkg-shlibdeps from the
# programs themselves; only what the programs load at run time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VENDOR "The ORVEL developers")
set(CPACK_PACKAGE_CONTACT "The ORVEL developers <orvel@orvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time programmes for bell and clock stations")
# Debian wants the long description in lines of about 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "ORVEL prepares each year's time programme for a site's bell and clock stations"
    "(a day type and remark for every date, the alarms of each day type, the hourly"
    "chimes), keeps it as an XML file and loads it over an RS-485 line into the"
    "stations, reading every block back."
    "The package holds the windowed program orvel, orvel-cli for scripts and"
    "unattended work, and orvel-station, a station simulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugin that opens the windows is loaded at run time, out of dpkg-shlibdeps' sight,
# and Debian's Qt only recommends it. A Chinese font shows the interface's texts; Qt's own
# translations put its dialogs' buttons into the interface's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-arphic-uming, qt6-translations-l10n")
include(CPack)
