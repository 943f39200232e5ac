#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the command line shows passes through Qt's translation lookup in one context.
inline QString cliText(const char *text)
{
    return QCoreApplication::translate("kelpabuild-cli", text);
}

// The texts the window shows for the same situations, in the window's context.
inline QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}
