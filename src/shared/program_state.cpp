/*
 * Defines the single program state and binds short names to its members; assigning programState
 * afresh keeps these references valid.
 */
#include "shared/program_state.h"

#include "shared/view_parameters.h"
#include "shared/widget_table.h"

ProgramState programState;

ViewParameters& viewParameters = programState.view;
WidgetTable& widgetTable = programState.widgets;
FieldTexts& defaultTexts = programState.defaultTexts;
FieldTexts& backupTexts = programState.backupTexts;
OutlineTrail& outlineTrail = programState.outlineTrail;
SaveArea& saveArea = programState.saveArea;
