#include "mainwin/form1.h"

#include <QMenuBar>

namespace mainwin {

void buildForm1Menus(QMenuBar* bar) { Q_UNUSED(bar); }

} // namespace mainwin
