/*
 * Defines the one state record and binds the layers' names to its members, so assigning a fresh
 * record keeps them valid.
 */
#include "state/program_state.h"

#include "state/view_parameters.h"
#include "state/widget_table.h"

ProgramState programState;

ViewParameters& viewParameters = programState.view;
WidgetTable& widgetTable = programState.widgets;
FieldTexts& defaultTexts = programState.defaultTexts;
FieldTexts& backupTexts = programState.backupTexts;
OutlineTrail& outlineTrail = programState.outlineTrail;
SaveArea& saveArea = programState.saveArea;
