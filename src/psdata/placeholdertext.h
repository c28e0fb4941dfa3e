#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace kyv::ted::data {

// A template text split once at its placeholders (the matches of a pattern), to be filled
// many times: the text between them, and each distinct placeholder once, however often
// the text holds it. The views point into the text, which must outlive the split.
struct PlaceholderText {
    QList<QStringView> literals;  // one more than `uses`
    QList<qsizetype> uses;  // the placeholder of each place, in text order
    QList<QStringView> placeholders;  // distinct, whole matches, in order of first use

    PlaceholderText(const QString &text, const QRegularExpression &pattern)
    {
        QHash<QStringView, qsizetype> known;
        qsizetype copied = 0;
        QRegularExpressionMatchIterator it = pattern.globalMatch(
            text, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const QStringView whole = match.capturedView(0);
            literals.append(QStringView(text).mid(copied, match.capturedStart(0) - copied));
            auto found = known.constFind(whole);
            if (found == known.constEnd()) {
                placeholders.append(whole);
                found = known.insert(whole, placeholders.size() - 1);
            }
            uses.append(found.value());
            copied = match.capturedEnd(0);
        }
        literals.append(QStringView(text).mid(copied));
    }
};

}  // namespace kyv::ted::data
