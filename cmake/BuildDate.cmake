# The build date shown on every graph, in the compiler's __DATE__ form
# ("Oct 30 1999", a blank before days below 10), as MORVANT_BUILD_DATE.
#
# CMake honours SOURCE_DATE_EPOCH. A negative value gives no date at all and
# one past 9999 a five-digit year, and every graph would show the wreck: only
# whole seconds from 0 (1970-01-01) to 253402300799 (9999-12-31 23:59:59 UTC)
# are taken. Run as a script (cmake -P), it prints the date.
set(_morvant_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT _morvant_epoch STREQUAL "")
  string(LENGTH "${_morvant_epoch}" _morvant_epoch_length)
  if(NOT _morvant_epoch MATCHES "^[0-9]+$" OR _morvant_epoch_length GREATER 12
     OR _morvant_epoch GREATER 253402300799)
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds from 0 (1970-01-01) to "
                        "253402300799 (9999-12-31 23:59:59 UTC) for the date on the graphs, not '${_morvant_epoch}'")
  endif()
endif()

string(TIMESTAMP MORVANT_BUILD_MONTH "%b" UTC)
string(TIMESTAMP MORVANT_BUILD_DAY "%d" UTC)
string(TIMESTAMP MORVANT_BUILD_YEAR "%Y" UTC)
string(REGEX REPLACE "^0" " " MORVANT_BUILD_DAY "${MORVANT_BUILD_DAY}")
set(MORVANT_BUILD_DATE "${MORVANT_BUILD_MONTH} ${MORVANT_BUILD_DAY} ${MORVANT_BUILD_YEAR}")

if(CMAKE_SCRIPT_MODE_FILE)
  message("${MORVANT_BUILD_DATE}")
endif()
