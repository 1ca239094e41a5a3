# SPDX-License-Identifier: GPL-3.0-or-later

# The program's texts: one gettext catalog per language in data/locale/, read through
# Boost.Locale (Debian libboost-locale-dev) and embedded in the programs by the build.
#
#   molverix_catalog          catalogs, languages, the current language, the checks (no Qt)
#   molverix_catalog_tool     the build's check and embedding step (cmake/MolverixCatalogs.cmake),
#                             a build tool beside molverix-makedb in src/cli/
#   molverix_program_catalog  `programCatalog()`: molverix_catalog with the program's catalogs
find_package(Boost 1.74 REQUIRED COMPONENTS locale)
include(${CMAKE_SOURCE_DIR}/cmake/MolverixCatalogs.cmake)

add_library(molverix_catalog STATIC
    catalog.cpp
    catalog_check.cpp
    languages.cpp
    localization.cpp
    po_file.cpp
)
target_link_libraries(molverix_catalog PUBLIC Boost::locale)

# Every catalog of data/locale/ is taken: adding a language is its file and its row of
# src/app/languages.cpp, and the tool refuses a file without a row and a row without a file.
file(GLOB MOLVERIX_CATALOGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/locale/*.po)
molverix_add_catalogs(molverix_program_catalog_data FUNCTION programCatalogSources
                      PROGRAM_LANGUAGES CATALOGS ${MOLVERIX_CATALOGS})

add_library(molverix_program_catalog STATIC program_catalog.cpp)
target_link_libraries(molverix_program_catalog PUBLIC molverix_catalog
                      PRIVATE molverix_program_catalog_data)
