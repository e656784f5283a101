# The date of the latest entry of packaging/changelog, which every manual page carries, so that
# a rebuild makes the same pages: changelog_date(<changelog> <day-month-year variable> <epoch
# variable>) sets "20 Dec 2026" and the seconds from 1970 to the start of that day (UTC), as
# SOURCE_DATE_EPOCH gives a date to help2man.
function(changelog_date changelog date_variable epoch_variable)
  file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT trailer MATCHES ",  *([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    message(FATAL_ERROR "${changelog}: no date in the latest entry's trailer line")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: no month '${CMAKE_MATCH_2}' in the latest entry's date")
  endif()
  set(${date_variable} "${day} ${CMAKE_MATCH_2} ${year}" PARENT_SCOPE)
  # Days from 1970-01-01 to the date in the proleptic Gregorian calendar, counted from March
  # so that a leap day ends its year.
  math(EXPR month "${month} + 1")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR epoch "${days} * 86400")
  set(${epoch_variable} ${epoch} PARENT_SCOPE)
endfunction()
