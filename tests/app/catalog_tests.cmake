# SPDX-License-Identifier: GPL-3.0-or-later

# The text catalogs: lookups, the language table, the current language, the build's checks.
# The fixture is a tiny set of Russian, English and German catalogs in data/locale/, compiled
# and embedded by the program's own build step.
molverix_add_catalogs(catalog_fixture_data FUNCTION fixtureCatalogSources CATALOGS
    ${CMAKE_CURRENT_SOURCE_DIR}/data/locale/ru.po
    ${CMAKE_CURRENT_SOURCE_DIR}/data/locale/en.po
    ${CMAKE_CURRENT_SOURCE_DIR}/data/locale/de.po
)

add_executable(catalog_tests
    catalog_check_test.cpp
    catalog_test.cpp
)
target_link_libraries(catalog_tests PRIVATE molverix_program_catalog catalog_fixture_data
                      GTest::gtest_main)
target_compile_definitions(catalog_tests PRIVATE
    MOLVERIX_LOCALE_DIR="${CMAKE_SOURCE_DIR}/data/locale"
    MOLVERIX_FIXTURE_LOCALE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/locale")
gtest_discover_tests(catalog_tests DISCOVERY_TIMEOUT 60)

# Every id the sources name is a text of the catalogs (all catalogs hold the same ids).
add_test(NAME catalog_ids_of_the_sources
         COMMAND molverix_catalog_tool check-sources ${CMAKE_SOURCE_DIR}/data/locale/en.po
                 ${CMAKE_SOURCE_DIR}/src)
# The build step refuses broken catalogs: exit code 1, the faults, no generated source.
add_test(NAME catalog_tool_refuses_faults
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/catalog_tool_test.sh
                 $<TARGET_FILE:molverix_catalog_tool> ${MOLVERIX_MSGFMT}
                 ${CMAKE_SOURCE_DIR}/data/locale)
