# SPDX-License-Identifier: GPL-3.0-or-later

# molverix_add_catalogs(<target> FUNCTION <name> [PROGRAM_LANGUAGES] CATALOGS <tag>.po...)
#
# Makes the static library <target> that carries the compiled gettext catalogs: each <tag>.po is
# compiled with msgfmt (Debian package gettext), then molverix_catalog_tool checks the catalogs
# together (the rules of src/app/catalog_check.h; with PROGRAM_LANGUAGES also that their tags
# are exactly those of the program's language table), reads every .mo back as the programs will,
# and generates the one source of <target>, which defines
# `std::span<const molverix::app::CatalogSource> molverix::app::<name>()`.
# Any fault stops the build with the faults listed; the programs never read a catalog file.
find_program(MOLVERIX_MSGFMT msgfmt REQUIRED)

function(molverix_add_catalogs target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "PROGRAM_LANGUAGES" "FUNCTION" "CATALOGS")
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(pairs)
    set(compiled)
    foreach(catalog IN LISTS ARG_CATALOGS)
        get_filename_component(tag ${catalog} NAME_WE)
        set(mo ${folder}/${tag}.mo)
        add_custom_command(
            OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${MOLVERIX_MSGFMT} --check --output-file=${mo} ${catalog}
            DEPENDS ${catalog}
            COMMENT "Compiling the catalog ${tag}.po"
            VERBATIM)
        list(APPEND pairs ${catalog}:${mo})
        list(APPEND compiled ${mo})
    endforeach()
    set(flags)
    if(ARG_PROGRAM_LANGUAGES)
        set(flags --program-languages)
    endif()
    set(source ${folder}/${target}.cpp)
    add_custom_command(
        OUTPUT ${source}
        COMMAND molverix_catalog_tool embed --output ${source} --function ${ARG_FUNCTION}
                ${flags} ${pairs}
        DEPENDS molverix_catalog_tool ${ARG_CATALOGS} ${compiled}
        COMMENT "Checking and embedding the catalogs of ${target}"
        VERBATIM)
    add_library(${target} STATIC ${source})
    target_link_libraries(${target} PUBLIC molverix_catalog)
endfunction()
