# Fails when a file under <ROOT>/src other than the window-system pump uses Qt's
# internals: a private or platform-abstraction header, however it is included (<private/...>,
# "qpa/...", <QtGui/qpa/...>, any *_p.h), or a declaration of a Qt-internal function or
# variable (a name beginning with qt_), with extern or without it, over one line or several,
# inside an extern "C"/"C++" block or not. Such uses tie the build to one Qt release
# (cmake/ZqQtLayout.cmake checks that release for the pump); keeping them in one file keeps
# that tie in one place. Calling Qt's public qt_ functions (qt_error_string) stays allowed: a
# call is no declaration.
#
#   cmake -DROOT=<source tree> -P checkqtinternals.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P checkqtinternals.cmake")
endif()
# The one file allowed, relative to src/.
set(fence ui/windowsystempump.cpp)

# Words that may begin a statement which calls a function rather than declaring one.
set(statement_words "return|else|case|default|throw|co_return|co_yield|co_await|new|delete|do|goto|sizeof")

set(src ${ROOT}/src)
file(GLOB_RECURSE files RELATIVE ${src} ${src}/*.h ${src}/*.hpp ${src}/*.c ${src}/*.cpp)
list(SORT files)
set(faults "")
foreach(file ${files})
    if(file STREQUAL fence)
        continue()
    endif()
    file(READ ${src}/${file} text)
    # CMake lists split at ';' and brackets group their items: neither may stay in the text.
    string(REPLACE ";" "\n" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    # Only a file naming something internal is read further.
    if(NOT text MATCHES "qt_|private/|qpa/|_p\\.h")
        continue()
    endif()
    # Comments go, literals stay: whichever begins first is taken whole, so a comment's
    # quote and a literal's "/*" are read as what they are.
    set(rest "${text}")
    set(text "")
    while(rest MATCHES "(\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|/\\*([^*]|\\*+[^*/])*\\*+/|//[^\n]*)")
        set(token "${CMAKE_MATCH_1}")
        # The first place the token's text stands is where it matched: the same text
        # earlier would have matched there.
        string(FIND "${rest}" "${token}" at)
        string(SUBSTRING "${rest}" 0 ${at} before)
        string(LENGTH "${token}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${rest}" ${after} -1 rest)
        if(token MATCHES "^/")
            string(APPEND text "${before} ")
        else()
            string(APPEND text "${before}${token}")
        endif()
    endwhile()
    string(APPEND text "${rest}")

    # Included headers, by the path the include names.
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include(_next)?[ \t]*[<\"][^>\"\n]*[>\"]" includes "${text}")
    foreach(line ${includes})
        string(REGEX REPLACE ".*[<\"]([^>\"]*)[>\"]$" "\\1" header "${line}")
        if(header MATCHES "(^|/)(private|qpa)/|_p\\.h$")
            string(STRIP "${line}" line)
            string(APPEND faults "src/${file}: ${line}\n")
        endif()
    endforeach()

    # Declarations: the preprocessor's lines and what literals hold go, lines are joined, and
    # the text is cut into statements at ; { and } (an extern "C" block's opening stays
    # with the statement after it).
    string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\n" code "${text}")
    string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" code "${code}")
    string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)*'" "''" code "${code}")
    string(REGEX REPLACE "[ \t\r\n]+" " " code "${code}")
    string(REGEX REPLACE "extern ?\"\" ?{" "extern \"\" " code "${code}")
    string(REGEX REPLACE " ?[{}] ?" "\n" code "${code}")
    # The statements that name a qt_ function or variable.
    string(REGEX MATCHALL "[^\n]*[^A-Za-z0-9_\n]qt_[A-Za-z0-9_][^\n]*" statements "\n${code}")
    foreach(statement ${statements})
        string(STRIP "${statement}" statement)
        if(statement MATCHES "^(${statement_words})[^A-Za-z0-9_]")
            continue()  # a call
        endif()
        # extern anywhere before the name, or a type (words, template arguments, * and &)
        # right before it: a declaration.
        if(statement MATCHES "(^|[^A-Za-z0-9_])extern[^A-Za-z0-9_]([^\n]*[^A-Za-z0-9_])?qt_[A-Za-z0-9_]" OR
           statement MATCHES "^([A-Za-z_][A-Za-z0-9_:]*( ?<[^(=]*>)?[ *&]+)+qt_[A-Za-z0-9_]+ ?([(=,]|$)")
            string(APPEND faults "src/${file}: ${statement}\n")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Qt's internals used outside src/${fence}; use a public call, or move the use "
                        "behind the window-system pump there:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files use no Qt internal outside src/${fence}")
