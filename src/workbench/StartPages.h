#pragma once

// Makes the main window's information, password, phone settings and phone open commands show
// their dialogs and pages (and so enables those commands); called once at start-up (and by
// tests).
void RegisterStartPages();
