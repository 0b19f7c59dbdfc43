#pragma once

#include "core/AppStringsObject.h"

// The string object the settings store hands to QML: AppStringsObject plus the texts whose QML name is a
// JavaScript keyword (`s.delete`, read by `delete_()`). qmllint 6.4 cannot import a type that declares
// such a property, so they live in this subclass, which is not registered with QML and never reaches
// the module's qmltypes; at run time QML reads the object's full meta-object and finds them.
class AppStringsKeywordTexts : public AppStringsObject
{
    Q_OBJECT
    // One Q_PROPERTY line per keyword-named row of the text table, written by AppStringProperties.cmake.
#include "AppStringKeywordProperties.h"

public:
    using AppStringsObject::AppStringsObject;
};
