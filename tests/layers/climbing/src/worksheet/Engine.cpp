// The engine may not look up at the form, and must name what it includes.
#include "form/Form.h"
#include "Form.h"
