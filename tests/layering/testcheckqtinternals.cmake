# Runs checkqtinternals.cmake over small source trees written here: one line planted in a
# file beside the window-system pump, in each form that reaches Qt's internals, must fail
# the check and be named; the public calls and look-alikes must pass.
#
#   cmake -DCHECKER=<checkqtinternals.cmake> -DWORK=<scratch folder> -P testcheckqtinternals.cmake
cmake_minimum_required(VERSION 3.25)

# Writes src/ui/windowsystempump.cpp (which may use anything) and src/base/planted.cpp
# holding <text>, runs the checker and compares its verdict with <expect> (PASS or FAIL); on
# FAIL the checker's output must name the planted file. A wrong verdict is a SEND_ERROR,
# which makes the run fail.
function(check_case name expect text)
    set(root ${WORK}/${name})
    file(REMOVE_RECURSE ${root})
    file(WRITE ${root}/src/ui/windowsystempump.cpp
        "#include <private/qobject_p.h>\n#include <qpa/qwindowsysteminterface_p.h>\n"
        "extern void qt_set_sequence_auto_mnemonic(bool);\n")
    file(WRITE ${root}/src/base/planted.cpp "#include \"base/planted.h\"\n\n#include <QString>\n\n${text}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECKER}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(rc EQUAL 0)
        set(verdict PASS)
    else()
        set(verdict FAIL)
    endif()
    if(NOT verdict STREQUAL expect)
        message(SEND_ERROR "${name}: expected ${expect}, got ${verdict}:\n${out}")
    elseif(expect STREQUAL "FAIL" AND NOT out MATCHES "src/base/planted.cpp")
        message(SEND_ERROR "${name}: failed without naming the planted file:\n${out}")
    else()
        message(STATUS "${name}: ${verdict}")
    endif()
endfunction()

# Headers that are not Qt's public interface, however they are named.
check_case(private_header FAIL "#include <private/qguiapplication_p.h>")
check_case(platform_header FAIL "#include <qpa/qplatformwindow.h>")
check_case(private_header_quoted FAIL "#include \"private/qobject_p.h\"")
check_case(platform_header_quoted FAIL "#include \"qpa/qwindowsysteminterface.h\"")
check_case(platform_header_in_module FAIL "#include <QtGui/qpa/qplatformwindow.h>")
check_case(private_header_in_module FAIL "#include <QtCore/private/qthread_p.h>")
check_case(private_header_versioned FAIL "#include <QtCore/6.4.2/QtCore/private/qobject_p.h>")
check_case(private_suffix FAIL "#  include <qwidget_p.h>")
check_case(private_suffix_quoted FAIL "#include \"qwidget_p.h\"")

# Declarations of Qt's internal functions and state.
check_case(extern_one_line FAIL "extern Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o);")
check_case(extern_two_lines FAIL "extern Q_WIDGETS_EXPORT\n    QWidget *qt_button_down;")
check_case(extern_after_type FAIL "Q_CORE_EXPORT extern\nint qt_ntfs_permission_lookup;")
check_case(extern_cpp_block FAIL "extern \"C++\" {\nQ_WIDGETS_EXPORT void qt_x11_wait_for_window_manager(QWidget *);\n}")
check_case(extern_c_block FAIL "extern \"C\"\n{\n    int qt_internal_counter;\n}")
check_case(plain_declaration FAIL
    "void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality, bool alphaOnly, int transposed = 0);")
check_case(plain_declaration_in_namespace FAIL "namespace {\nQ_DECL_IMPORT QImage\nqt_imageFromWinHBITMAP(void *);\n}")
check_case(plain_declaration_pointer FAIL "const char *qt_internal_name(int);")
check_case(plain_declaration_after_code FAIL "int f() { return 1; }\nbool qt_internal_flag();")

# The public interface and look-alikes stay allowed.
check_case(public_call PASS "QString f(int e)\n{\n    return qt_error_string(e);\n}")
check_case(public_call_assigned PASS "void f(QIODevice *d, int e) { const QString s = qt_error_string(e); d->setErrorString(qt_error_string(e)); }")
check_case(public_call_statement PASS "void f(int e)\n{\n    if (e)\n        qWarning() << qt_error_string(e);\n    qt_error_string(e);\n}")
check_case(text_and_comments PASS
    "// extern int qt_forgotten;\n/* #include <private/qobject_p.h>\n   void qt_blurImage(); */\n"
    "const char *kName = \"extern void qt_x(); #include <qpa/x.h>\";\nQString probe(QStringLiteral(\"qt_temp.XXXXXX\"));")
check_case(public_headers PASS "#include <QtGui/QWindow>\n#include \"base/helper.h\"\n#include <QtCore/qglobal.h>")
