/*
 * Hands out one shared factory by reference, built on first call.
 */
#include "commands/TimeStampEditor.h"

TimeStampEditorFactory& TimeStampEditors() {
    static TimeStampEditorFactory factory;
    return factory;
}
