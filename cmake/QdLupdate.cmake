# Runs lupdate over the program's sources for one translation file and lists
# the texts that still lack a translation. Called with cmake -P:
#   -DLUPDATE=<lupdate> -DROOT=<source root> -DSOURCES=<list file of sources>
#   -DTS=<.ts file to refresh> [-DFROM=<.ts file copied to TS first>]
#   [-DWARNINGS=<file that receives lupdate's warnings>]
# The build refreshes a copy in the build tree (FROM = the committed file), so
# building never edits the sources; tools/update-translations.sh refreshes the
# committed files themselves (no FROM).

# lupdate works on a scratch copy; the result replaces TS only when it
# changed, so a build whose texts did not change compiles nothing further.
set(work ${TS})
if(FROM)
  get_filename_component(dir ${TS} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  string(REGEX REPLACE "\\.ts$" ".lupdate.ts" work ${TS})
  file(COPY_FILE ${FROM} ${work})
endif()

# No source locations: line numbers would change the files at every edit of
# the code and make merges of the translation files conflict.
execute_process(
  COMMAND ${LUPDATE} -silent -I ${ROOT} -locations none -no-ui-lines -no-obsolete @${SOURCES} -ts ${work}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed on ${TS}:\n${out}${err}")
endif()
if(FROM)
  file(COPY_FILE ${work} ${TS} ONLY_IF_DIFFERENT)
  file(REMOVE ${work})
endif()

# lupdate's warnings name a text whose context it could not work out (a tr()
# outside a class with Q_OBJECT): at run time that text would stay Portuguese.
set(warnings "${out}${err}")
string(REPLACE "${ROOT}/" "" warnings "${warnings}")
if(WARNINGS)
  file(WRITE ${WARNINGS}.neu "${warnings}")
  file(COPY_FILE ${WARNINGS}.neu ${WARNINGS} ONLY_IF_DIFFERENT)
  file(REMOVE ${WARNINGS}.neu)
endif()
if(warnings)
  message(WARNING "lupdate (${TS}):\n${warnings}")
endif()

# The texts without a finished translation, one line each.
file(READ ${TS} ts)
# Semicolons and brackets would split or glue CMake list items.
string(REPLACE ";" "@SC@" ts "${ts}")
string(REPLACE "[" "@LB@" ts "${ts}")
string(REPLACE "]" "@RB@" ts "${ts}")
string(REGEX MATCHALL "<message[^>]*>([^<]|<[^/]|</[^m])*</message>" messages "${ts}")
set(missing "")
set(count 0)
foreach(message IN LISTS messages)
  if(message MATCHES "type=\"unfinished\"" OR message MATCHES "<translation></translation>"
     OR message MATCHES "<numerusform></numerusform>")
    string(REGEX MATCH "<source>([^<]*)</source>" _ "${message}")
    set(source "${CMAKE_MATCH_1}")
    string(REPLACE "@SC@" ";" source "${source}")
    string(REPLACE "@LB@" "[" source "${source}")
    string(REPLACE "@RB@" "]" source "${source}")
    string(APPEND missing "  ${source}\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count GREATER 0)
  get_filename_component(name ${TS} NAME)
  message(WARNING "${name}: ${count} text(s) without translation. Run tools/update-translations.sh "
                  "and fill them in resources/traducoes/${name}:\n${missing}")
endif()
