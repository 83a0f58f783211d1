#pragma once

// A translator that marks every text it is asked for with its context, as
// "[context]text": a test sees which texts pass through translation, and in
// which context.

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

class EchoTranslator : public QTranslator
{
public:
    EchoTranslator() { QCoreApplication::installTranslator(this); }
    ~EchoTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (!sourceText || !*sourceText)
            return QString();
        return QLatin1Char('[') + QString::fromUtf8(context) + QLatin1Char(']') + QString::fromUtf8(sourceText);
    }

    static QString Marked(const char* context, const QString& text)
    {
        return QLatin1Char('[') + QString::fromUtf8(context) + QLatin1Char(']') + text;
    }
};
