# SPDX-License-Identifier: GPL-3.0-or-later

# Turns CHANGELOG.md into the Debian changelog of the package, and compresses it as Debian wants
# (gzip -n -9: no name, no time stamp, so that the same text gives the same bytes).
#
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=molverix -DVERSION=0.1.0
#         -DMAINTAINER="Name <address>" [-DGZIP=/usr/bin/gzip] -P debian_changelog.cmake
#
# CHANGELOG.md: text before the first "## " heading is left out; each version is a heading
# "## VERSION - YYYY-MM-DD", newest first, followed by items "- text" whose continuation lines
# are indented by two blanks; blank lines may stand between items. Each version becomes
#
#   PACKAGE (VERSION) unstable; urgency=medium
#
#     * text
#       continuation
#
#    -- MAINTAINER  Www, DD Mon YYYY 00:00:00 +0000
#
# The newest version must be VERSION, the dates may not rise downwards, and no line of the
# result may pass 80 characters. Anything else in the file stops the build with its line number
# rather than giving a changelog that dpkg or lintian would refuse.

cmake_minimum_required(VERSION 3.25)

foreach(variable INPUT OUTPUT PACKAGE VERSION MAINTAINER)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "debian_changelog.cmake: ${variable} is not set")
    endif()
endforeach()

function(changelog_fault line text)
    message(FATAL_ERROR "${INPUT}:${line}: ${text}")
endfunction()

# "Www, DD Mon YYYY" of a date of the Gregorian calendar, the weekday from the days since
# 1970-01-01 (a Thursday), counted in the calendar of March years.
function(changelog_date year month day line out)
    set(days_in_month 31 28 31 30 31 30 31 31 30 31 30 31)
    math(EXPR by4 "${year} % 4")
    math(EXPR by100 "${year} % 100")
    math(EXPR by400 "${year} % 400")
    set(leap FALSE)
    if((by4 EQUAL 0 AND NOT by100 EQUAL 0) OR by400 EQUAL 0)
        set(leap TRUE)
    endif()
    if(month LESS 1 OR month GREATER 12)
        changelog_fault(${line} "no month ${month}")
    endif()
    math(EXPR index "${month} - 1")
    list(GET days_in_month ${index} last)
    if(month EQUAL 2 AND leap)
        set(last 29)
    endif()
    if(day LESS 1 OR day GREATER last)
        changelog_fault(${line} "no day ${day} in month ${month} of ${year}")
    endif()
    set(y ${year})
    if(month LESS_EQUAL 2)
        math(EXPR y "${year} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR year_of_era "${y} - ${era} * 400")
    math(EXPR shifted_month "(${month} + 9) % 12")
    math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR weekday "(${days} + 4) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${index} month_name)
    set(${out} "${weekday_name}, ${day} ${month_name} ${year}" PARENT_SCOPE)
endfunction()

# One list element per line, blank lines included (they keep the line numbers). Semicolons and
# square brackets would split or join list elements, so they travel as markers until output.
file(READ "${INPUT}" content)
string(REPLACE ";" "@semicolon@" content "${content}")
string(REPLACE "[" "@open@" content "${content}")
string(REPLACE "]" "@close@" content "${content}")
string(REGEX REPLACE "\r?\n" ";" lines "${content}")

set(result "")
set(entry "")
set(items 0)
set(versions 0)
set(previous_date "")
set(number 0)

macro(changelog_close_entry)
    if(NOT entry STREQUAL "")
        if(items EQUAL 0)
            changelog_fault(${entry_line} "version ${entry_version} has no items")
        endif()
        string(APPEND result "${entry}\n -- ${MAINTAINER}  ${entry_date} 00:00:00 +0000\n\n")
        set(entry "")
    endif()
endmacro()

foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(out_line "")
    if(line MATCHES "^## ")
        changelog_close_entry()
        if(NOT line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
            changelog_fault(${number} "a version heading is \"## VERSION - YYYY-MM-DD\": ${line}")
        endif()
        set(entry_version "${CMAKE_MATCH_1}")
        set(year "${CMAKE_MATCH_2}")
        set(iso "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
        set(month "${CMAKE_MATCH_3}")
        set(day "${CMAKE_MATCH_4}")
        # Without the leading zero ("08"), for math() and for the day of the month.
        string(REGEX REPLACE "^0" "" month "${month}")
        string(REGEX REPLACE "^0" "" day "${day}")
        changelog_date(${year} ${month} ${day} ${number} entry_date)
        if(versions EQUAL 0 AND NOT entry_version STREQUAL VERSION)
            changelog_fault(${number}
                            "the newest version is ${entry_version}, the project's is ${VERSION}")
        endif()
        if(NOT previous_date STREQUAL "" AND iso STRGREATER previous_date)
            changelog_fault(${number} "${iso} is later than the version above it")
        endif()
        set(previous_date "${iso}")
        math(EXPR versions "${versions} + 1")
        set(entry_line ${number})
        set(items 0)
        set(entry "${PACKAGE} (${entry_version}) unstable; urgency=medium\n\n")
    elseif(versions EQUAL 0 OR line STREQUAL "")
        # The title and introduction, or a blank line between items.
    elseif(line MATCHES "^- (.+)$")
        set(out_line "  * ${CMAKE_MATCH_1}")
        math(EXPR items "${items} + 1")
    elseif(line MATCHES "^  ([^ ].*)$" AND items GREATER 0)
        set(out_line "    ${CMAKE_MATCH_1}")
    else()
        changelog_fault(${number} "an item is \"- text\", continued by lines indented by two blanks")
    endif()
    if(NOT out_line STREQUAL "")
        string(REPLACE "@semicolon@" ";" out_line "${out_line}")
        string(REPLACE "@open@" "[" out_line "${out_line}")
        string(REPLACE "@close@" "]" out_line "${out_line}")
        string(LENGTH "${out_line}" length)
        if(length GREATER 80)
            changelog_fault(${number} "the changelog line would have ${length} characters, 80 at most")
        endif()
        string(APPEND entry "${out_line}\n")
    endif()
endforeach()
changelog_close_entry()
if(versions EQUAL 0)
    message(FATAL_ERROR "${INPUT}: no version heading \"## VERSION - YYYY-MM-DD\"")
endif()

# One blank line between entries, none at the end.
string(REGEX REPLACE "\n\n$" "\n" result "${result}")
file(WRITE "${OUTPUT}" "${result}")
if(DEFINED GZIP)
    execute_process(COMMAND "${GZIP}" -n -9 -f "${OUTPUT}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${GZIP} -n -9 ${OUTPUT} failed")
    endif()
endif()
