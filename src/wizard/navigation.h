// The pages of the wizard as one table: what each shows and where its focus goes, how it is
// filled, left (writing its part of the choices) or passed by. Next, Back and the return from the
// help, viewer and log pages walk it.
#pragma once

#include <span>

#include "platform/platform.h"
#include "wizard/wizard.h"

namespace velu::wizard {

// How a page is reached: by Next from the page before it, by Back from the page after it, or
// back from the help, viewer or log page (and at start).
enum class Arrival { Next, Back, Return };

struct PageDescription {
  platform::Control page;
  int buttons;                     // the bottom buttons; once the operations ran, cancel only
  platform::Control focusNow;      // focused as the page shows: what a screen reader reads first
  platform::Control pageFocus;     // the control to work with, given the focus again on return
  platform::Control pendingFocus;  // focused a moment after the page shows, or None
  // The page's explanation, focused first and then kept as the description of the pending
  // control, so that a screen reader can say it again; None when the page has none.
  platform::Control explanation;
  int helpSection;                   // its section of the help (wizard/help_text.h)
  void (*fill)(Wizard&, Arrival);    // before the page shows, or nullptr
  void (*shown)(Wizard&);            // once it shows, or nullptr
  bool (*leave)(Wizard&, bool next); // writes the page's part of the choices; false keeps the user there
  bool (*skip)(const Wizard&);       // passed by: filled and left as by Next, never shown (nullptr: never)
  void (*onward)(Wizard&);           // after Next has shown the page that follows, or nullptr
};

// The main pages, in the order Next walks them.
std::span<const PageDescription> Pages();
// The description of a main page, or nullptr (the viewer and log pages, None).
const PageDescription* FindPage(platform::Control page);

// Fills and shows a main page, focuses it and makes it the page in use.
void EnterPage(Wizard& w, platform::Control page, Arrival arrival = Arrival::Return);
// Start-up: the welcome page.
void EnterWelcomePage(Wizard& w);

void GoNext(Wizard& w);
void GoBack(Wizard& w);
// Back from the help, viewer and log pages: the page in use again, with the program's title.
void ReturnToPageInUse(Wizard& w);
// The log page with only the back button.
void ShowLog(Wizard& w);

}  // namespace velu::wizard
