#pragma once

#include <QStringList>

// The commands of kelpabuild-cli; each takes the program name and the command's own arguments and
// returns the exit status (failures are thrown as CliFailure).
int runBuild(const QStringList &arguments);
int runMenu(const QStringList &arguments);
int runImport(const QStringList &arguments);
int runPatch(const QStringList &arguments);
int runCheck(const QStringList &arguments);
int runCrt(const QStringList &arguments);
int runList(const QStringList &arguments);
