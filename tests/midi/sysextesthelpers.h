#pragma once

#include <QByteArray>

namespace zqtest {

// Message bytes written as hex text, as the protocol tables show them.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

}  // namespace zqtest
