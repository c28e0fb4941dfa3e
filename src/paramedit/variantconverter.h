#pragma once

#include <QVariant>

namespace kyv {

// One conversion of a value, handed to code that knows when to convert but not how.
class VariantConverter
{
public:
    virtual ~VariantConverter() = default;
    virtual QVariant execute(QVariant value) = 0;
};

}  // namespace kyv
