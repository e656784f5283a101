# Checks that each manual page built in the folder PAGES (velmora.1 from help2man, Corvell.1 and
# Mistrel.1 from their roff) is dated as the latest entry of CHANGELOG. Run by the test
# manual_dates: cmake -D CHANGELOG=... -D PAGES=... -P CheckManualDates.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/ChangelogDate.cmake)
changelog_date(${CHANGELOG} date epoch)

# help2man writes the month and the year ("December 2026"), the pages by hand the day too.
string(REGEX REPLACE "^[0-9]+ ([A-Za-z]+) ([0-9]+)$" "\\1;\\2" month_year "${date}")
list(GET month_year 0 month)
list(GET month_year 1 year)
set(abbreviations Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(names January February March April May June July August September October November December)
list(FIND abbreviations ${month} index)
list(GET names ${index} month_name)

set(failed FALSE)
foreach(page_and_date "velmora.1|${month_name} ${year}" "Corvell.1|${date}" "Mistrel.1|${date}")
  string(REPLACE "|" ";" page_and_date "${page_and_date}")
  list(GET page_and_date 0 page)
  list(GET page_and_date 1 expected)
  if(NOT EXISTS ${PAGES}/${page})
    continue() # built without the desktop programs
  endif()
  file(STRINGS ${PAGES}/${page} heading REGEX "^\\.TH " LIMIT_COUNT 1)
  if(NOT heading MATCHES "^\\.TH [A-Z]+ \"?1\"? \"${expected}\" ")
    message(SEVERE_ERROR "${page}: dated otherwise than the change log (${expected}): ${heading}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "manual pages dated otherwise than packaging/changelog")
endif()
