# Read by CPack for each generator (CPACK_PROJECT_CONFIG_FILE): the zip is the portable copy.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-portable")
endif()
