// vqdialog's command line: options in any place, repeated pairs kept in order, and every
// malformed argument refused with a message naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/command-line.h"

namespace vq::host {
namespace {

// Puts the program name in front, as argv has it, so the tests list only what follows it. The
// vector is taken by value, which leaves the case tables below unchanged by the insertion.
bool Parse(std::vector<std::string> args, DialogOptions* options, std::string* error) {
  args.insert(args.begin(), "vqdialog");
  return ParseCommandLine(args, options, error);
}

// Places options both before and after the print command and its job file, and alternates
// --installed with --choose, so neither position nor mixing may change what is read.
TEST(CommandLine, FullPrintCommand) {
  DialogOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--ppd",
                     "p.ppd",
                     "--plugins",
                     "dir",
                     "--settings",
                     "in.plist",
                     "--save-settings",
                     "out.plist",
                     "--paper",
                     "A4",
                     "--scale-to-paper",
                     "Letter",
                     "--collate",
                     "off",
                     "--duplex",
                     "short",
                     "--source",
                     "Tray2",
                     "--installed",
                     "OptionTrays=True",
                     "--choose",
                     "MediaType=Thick",
                     "--installed",
                     "OptionLCT=False",
                     "--choose",
                     "Staple=1PointLeft",
                     "--title",
                     "Report",
                     "--json",
                     "print",
                     "job.ps",
                     "-o",
                     "out.prn",
                     "--user",
                     "alice"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.command, Command::kPrint);
  EXPECT_EQ(o.ppd, "p.ppd");
  EXPECT_EQ(o.plugins, "dir");
  EXPECT_EQ(o.settings, "in.plist");
  EXPECT_EQ(o.saveSettings, "out.plist");
  EXPECT_EQ(o.paper, "A4");
  EXPECT_EQ(o.scaleToPaper, "Letter");
  EXPECT_EQ(o.collate, false);
  // The sides are kept as numbers: short is 3 here, and long is 2 in the next test.
  EXPECT_EQ(o.duplex, 3);
  EXPECT_EQ(o.source, "Tray2");
  // The two --installed pairs had a --choose between them on the command line. Each list still
  // holds just its own pairs, in the order given.
  EXPECT_EQ(o.installed,
            (std::vector<KeywordChoice>{{"OptionTrays", "True"}, {"OptionLCT", "False"}}));
  EXPECT_EQ(o.choices,
            (std::vector<KeywordChoice>{{"MediaType", "Thick"}, {"Staple", "1PointLeft"}}));
  EXPECT_EQ(o.title, "Report");
  EXPECT_TRUE(o.json);
  EXPECT_EQ(o.jobFile, "job.ps");
  EXPECT_EQ(o.output, "out.prn");
  EXPECT_EQ(o.user, "alice");
}

TEST(CommandLine, DefaultsAndShortCommands) {
  DialogOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"show"}, &o, &error));
  EXPECT_EQ(o.command, Command::kShow);
  EXPECT_TRUE(o.ppd.empty());
  // These five test as false until their options are given, while ppd starts as an empty string.
  EXPECT_FALSE(o.collate || o.duplex || o.paper || o.source || o.title);
  ASSERT_TRUE(Parse({"--duplex", "long", "options", "--collate", "on"}, &o, &error));
  EXPECT_EQ(o.command, Command::kOptions);
  EXPECT_EQ(o.duplex, 2);
  EXPECT_EQ(o.collate, true);
  // --help serves as the command by itself, even after another option.
  ASSERT_TRUE(Parse({"--duplex", "none", "--help"}, &o, &error));
  EXPECT_EQ(o.command, Command::kHelp);
}

// The destination may be a plain queue or a queue with an instance after a slash, and it is stored
// as written, slash included.
TEST(CommandLine, SaveDefaultsTakesAQueueOrInstanceAServerAndSystem) {
  DialogOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--choose", "PrintModeT4410=Hold", "save-defaults", "--queue", "T4410/draft",
                     "--server", "localhost:8631", "--system"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.command, Command::kSaveDefaults);
  EXPECT_EQ(o.queue, "T4410/draft");
  EXPECT_EQ(o.server, "localhost:8631");
  EXPECT_TRUE(o.system);
  ASSERT_TRUE(Parse({"save-defaults", "--queue", "T4410"}, &o, &error)) << error;
  EXPECT_EQ(o.queue, "T4410");
  // The same object held true after the first parse, so this shows that a call starts the options
  // afresh instead of adding to what an earlier one left.
  EXPECT_FALSE(o.system);
}

// --queue before the command names the queue the dialog starts from; after it, the command's
// destination. The dialog's queue is the destination of a command that names none.
TEST(CommandLine, QueueBeforeTheCommandIsTheDialogsQueue) {
  struct Case {
    std::vector<std::string> args;
    std::string dialogQueue;
    std::string queue;
  };
  // What a command inherits depends on the command. For --queue T4410/draft in front,
  // save-defaults takes the whole name, while submit and serve drop the instance and take T4410.
  // The show, options and print commands have no destination, and neither does serve once -o names
  // a file. A --queue after the command overrides the inherited one but leaves dialogQueue as it
  // was, and in the last row, with none in front, dialogQueue stays empty.
  const std::vector<Case> cases = {
      {{"--queue", "T4410", "show"}, "T4410", ""},
      {{"--queue", "T4410/draft", "--server", "h:631", "options"}, "T4410/draft", ""},
      {{"--queue", "T4410", "print", "job.ps", "-o", "out"}, "T4410", ""},
      {{"--queue", "T4410/draft", "submit", "job.ps"}, "T4410/draft", "T4410"},
      {{"--queue", "T4410", "submit", "job.ps", "--queue", "Other"}, "T4410", "Other"},
      {{"--queue", "T4410/draft", "save-defaults"}, "T4410/draft", "T4410/draft"},
      {{"--queue", "T4410", "save-defaults", "--queue", "T4410/proof"}, "T4410", "T4410/proof"},
      {{"--queue", "T4410/draft", "serve", "job.ps"}, "T4410/draft", "T4410"},
      {{"--queue", "T4410", "serve", "job.ps", "-o", "out"}, "T4410", ""},
      {{"submit", "job.ps", "--queue", "T4410"}, "", "T4410"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so an empty expected queue cannot be confused with a value left by the
    // row before.
    DialogOptions o;
    std::string error;
    ASSERT_TRUE(Parse(c.args, &o, &error)) << error;
    EXPECT_EQ(o.dialogQueue, c.dialogQueue) << c.args.back();
    EXPECT_EQ(o.queue, c.queue) << c.args.back();
  }
}

TEST(CommandLine, MalformedArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    // Text the message must contain: the bad value in quotes, the option at fault, or a phrase for
    // something missing.
    std::string named;
  };
  // A pair needs text on both sides of the equals sign, so MediaType, =Thick and OptionLCT= all
  // fail. A destination needs a queue name, and at most one slash with an instance after it. For
  // submit and serve, an instance in the command's own --queue is refused, unlike one inherited
  // from the dialog's queue, which is dropped. The print command needs both a job file and -o, and
  // an option that belongs to other commands is refused even when its value is well formed.
  const std::vector<Case> cases = {
      {{}, "no command"},
      {{"draw"}, "\"draw\""},
      {{"show", "--ppd"}, "--ppd"},
      {{"show", "--collate", "yes"}, "\"yes\""},
      {{"show", "--duplex", "both"}, "\"both\""},
      {{"show", "--choose", "MediaType"}, "\"MediaType\""},
      {{"show", "--choose", "=Thick"}, "\"=Thick\""},
      {{"show", "--installed", "OptionLCT="}, "\"OptionLCT=\""},
      {{"show", "--frobnicate"}, "--frobnicate"},
      {{"show", "extra"}, "\"extra\""},
      {{"print", "job.ps"}, "-o OUT"},
      {{"print", "-o", "out"}, "job file"},
      {{"options", "-o", "out"}, "print command"},
      {{"show", "--paper", ""}, "--paper"},
      {{"save-defaults"}, "save-defaults needs --queue"},
      {{"save-defaults", "--queue", "T4410/"}, "\"T4410/\""},
      {{"save-defaults", "--queue", "T4410/a/b"}, "\"T4410/a/b\""},
      {{"save-defaults", "--queue", "/draft"}, "\"/draft\""},
      {{"submit", "job.ps", "--queue", "T4410/draft"}, "\"T4410/draft\""},
      {{"serve", "job.ps", "--queue", "T4410/draft"}, "\"T4410/draft\""},
      {{"serve", "job.ps", "-o", "out", "--system"}, "--system belongs"},
      {{"show", "--system"}, "--system belongs to the save-defaults command"},
      {{"options", "--queue", "T4410"}, "--queue and --server"},
      {{"show", "--server", "h:631"}, "--queue and --server"},
      {{"--queue", "T4410/a/b", "show"}, "\"T4410/a/b\""},
      {{"--queue", "T4410", "submit", "job.ps", "--queue", "T4410/draft"}, "\"T4410/draft\""},
  };
  for (const Case& c : cases) {
    DialogOptions o;
    std::string error;
    // Labelled with the expected text, because error may be empty when a bad command line is
    // accepted.
    EXPECT_FALSE(Parse(c.args, &o, &error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vq::host
