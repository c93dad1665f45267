// Reads the printer's PPD into the app's description of the printer.
#include "printer-app/ppd-model.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <cmath>
#include <cstdlib>

#include "owners/cups-owners.h"
#include "printer-app/ipp-names.h"

namespace vqapp {

namespace {

// Points to hundredths of millimetres.
int ToHundredthsMm(float points) {
  // An inch is 72 points or 2540 hundredths of a millimetre, so 595 points give 20990.28, rounded
  // to 20990. Rounding instead of cutting off keeps sizes close to the PWG dimensions they are
  // compared with.
  return static_cast<int>(std::lround(points * 2540.0 / 72.0));
}

}  // namespace

const PpdChoice* PpdOption::FindChoice(const std::string& choice) const {
  for (const PpdChoice& c : choices) {
    if (c.choice == choice) return &c;
  }
  return nullptr;
}

// When two choices share an IPP name, the first in the PPD's order is returned.
const PpdChoice* PpdOption::FindIpp(const std::string& ipp_keyword) const {
  for (const PpdChoice& c : choices) {
    if (c.ipp == ipp_keyword) return &c;
  }
  return nullptr;
}

// Copies what the app needs into strings and numbers, so the model doesn't depend on the PPD
// opened here. PpdMapping::Make opens the file again by path() for its own marking.
std::optional<PpdModel> PpdModel::Load(const std::string& path, std::string& error) {
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(path.c_str()));
  if (!ppd) {
    int line = 0;
    error = "unable to open the PPD " + path + ": " + ppdErrorString(ppdLastError(&line));
    return std::nullopt;
  }
  PpdModel model;
  model.path_ = path;
  model.make_and_model_ = ppd->nickname ? ppd->nickname : (ppd->modelname ? ppd->modelname : "");
  // A non-empty short nickname wins over the nickname, which in turn wins over the model name.
  if (ppd->shortnickname && *ppd->shortnickname) model.make_and_model_ = ppd->shortnickname;
  model.color_device_ = ppd->color_device != 0;
  if (ppd->language_level > 0) model.language_level_ = ppd->language_level;
  if (const ppd_attr_t* attr = ppdFindAttr(ppd.get(), "Throughput", nullptr); attr && attr->value) {
    // Text that isn't a number reads as 0, which the lower limit turns into 1.
    model.throughput_ = std::max(1, std::atoi(attr->value));
  }

  for (int g = 0; g < ppd->num_groups; ++g) {
    const ppd_group_t& group = ppd->groups[g];
    for (int o = 0; o < group.num_options; ++o) {
      const ppd_option_t& option = group.options[o];
      PpdOption out;
      out.keyword = option.keyword;
      out.ipp = IppKeyword(option.keyword);
      out.text = option.text;
      out.group = group.name;
      out.default_choice = option.defchoice;
      for (int c = 0; c < option.num_choices; ++c) {
        out.choices.push_back({option.choices[c].choice, IppKeyword(option.choices[c].choice),
                               option.choices[c].text});
      }
      model.options_.push_back(std::move(out));
    }
  }

  for (int i = 0; i < ppd->num_sizes; ++i) {
    const ppd_size_t& size = ppd->sizes[i];
    PpdMedia media;
    media.choice = size.name;
    media.width = ToHundredthsMm(size.width);
    media.length = ToHundredthsMm(size.length);
    media.left = ToHundredthsMm(size.left);
    media.bottom = ToHundredthsMm(size.bottom);
    // The PPD gives the right and top edges of the printable area measured from the left and
    // bottom of the sheet, so they are subtracted to get margins. On a 595-point width, a right
    // edge at 577 leaves 18 points, or 635.
    media.right = ToHundredthsMm(size.width - size.right);
    media.top = ToHundredthsMm(size.length - size.top);
    // The PWG name of the size: libcups's own for the PPD's standard names, else by dimensions.
    const pwg_media_t* pwg = pwgMediaForPPD(size.name);
    // The name's entry is used only if both dimensions agree within 100, which is one millimetre.
    // Otherwise a PPD that gives a standard name to another size would be advertised with the
    // wrong paper.
    if (pwg == nullptr || std::abs(pwg->width - media.width) > 100 ||
        std::abs(pwg->length - media.length) > 100) {
      pwg = pwgMediaForSize(media.width, media.length);
    }
    // A size without a PWG name is left out, since jobs choose their media by that name.
    if (pwg == nullptr || pwg->pwg == nullptr) continue;
    media.pwg = pwg->pwg;
    model.media_.push_back(std::move(media));
  }
  return model;
}

const PpdOption* PpdModel::Find(const std::string& keyword) const {
  for (const PpdOption& o : options_) {
    if (o.keyword == keyword) return &o;
  }
  return nullptr;
}

const PpdOption* PpdModel::FindIpp(const std::string& ipp_name) const {
  for (const PpdOption& o : options_) {
    if (o.ipp == ipp_name) return &o;
  }
  return nullptr;
}

// If two sizes have the same PWG name, a job gets the one listed first in the PPD.
const PpdMedia* PpdModel::FindMediaPwg(const std::string& pwg) const {
  for (const PpdMedia& m : media_) {
    if (m.pwg == pwg) return &m;
  }
  return nullptr;
}

const PpdMedia* PpdModel::FindMediaChoice(const std::string& choice) const {
  for (const PpdMedia& m : media_) {
    if (m.choice == choice) return &m;
  }
  return nullptr;
}

}  // namespace vqapp
