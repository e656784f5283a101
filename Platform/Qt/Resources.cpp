/*
 * Reads a whole layout from the resources built into the program, which Qt finds under ":/".
 */
#include "Platform/Resources.h"

#include "Platform/Exception.h"

#include <QFile>

std::string LayoutResource(const std::string& name) {
    QFile file(":/" + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Layout resource " + name + " not found.");
    return file.readAll().toStdString();
}
