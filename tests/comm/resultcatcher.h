#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace zqtest {

// A receiver on the test's thread for the string-named slots of the begin calls.
class ResultCatcher : public QObject
{
    Q_OBJECT

public:
    QVariant variant;
    QString string;
    int variants = 0;
    int strings = 0;

public slots:
    void finishSlot(QVariant v)
    {
        variant = v;
        ++variants;
        emit caught();
    }
    void stringSlot(QString s)
    {
        string = s;
        ++strings;
        emit caught();
    }

signals:
    void caught();
};

}  // namespace zqtest
