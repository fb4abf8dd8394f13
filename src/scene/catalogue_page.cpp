/*
 * Builds the catalogue page as text and streams it out: small helpers escape text and format
 * numbers, a writer turns names into entries and headings, and writeCataloguePage drives both from
 * the head to the script. Crop rules worked out from the layout let the browser cut thumbnails out
 * of whole frames. One running counter decides an entry's frame and cell, so entries must be
 * written in scene order. The markup is also the script's input: it splits the list into lines and
 * knows them by their opening tags, so line breaks and tags here must change together with the
 * script.
 */
#include "scene/catalogue_page.h"

#include <charconv>

#include "base/text_helpers.h"
#include "platform/platform.h"
#include "scene/scene_preamble.h"

namespace {

// The page's fixed style. The thumbnail crop is added per page, from the
// layout's cell geometry.
constexpr std::string_view kStyle = R"(*{box-sizing:border-box}
html{color-scheme:light dark}
body{margin:0;font:15px/1.4 system-ui,sans-serif;background:#f4f4f2;color:#1d1d1b}
header{position:sticky;top:0;z-index:2;background:#fff;border-bottom:1px solid #ccc;padding:.6em 1em}
h1{font-size:1.25em;margin:0 0 .2em}
.sum,#note,.hint{margin:.2em 0;color:#555}
#note code{background:#eee;padding:0 .3em;user-select:all}
.bar{display:none;gap:.8em;align-items:center;flex-wrap:wrap}
.js .bar{display:flex}
#q{flex:1 1 16em;max-width:36em;font:inherit;padding:.35em .5em;border:1px solid #999;border-radius:4px}
#q:focus{outline:2px solid #2a6ad1;outline-offset:1px}
main{padding:.5em 1em 2em}
section{margin:1em 0}
h2,h3{font-size:1.05em;margin:.2em 0;overflow-wrap:anywhere}
h2 small,h3 small{font-weight:normal;color:#666;margin-left:.5em}
ul{list-style:none;margin:0;padding:0;display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:10px}
li{background:#fff;border:1px solid #ddd;border-radius:5px;padding:5px}
.t{display:block;position:relative;overflow:hidden;border-radius:3px;background:repeating-linear-gradient(45deg,#ddd 0 8px,#e9e9e9 8px 16px)}
.t::before{content:"not rendered yet";position:absolute;inset:0;display:flex;align-items:center;justify-content:center;font-size:12px;color:#777}
.t img{position:absolute;display:block;max-width:none}
.n{display:block;margin-top:4px;font:600 13px/1.3 ui-monospace,monospace;overflow-wrap:anywhere;cursor:copy;user-select:all;border-radius:3px}
.n:focus{outline:2px solid #2a6ad1}
.n.copied{background:#cfe8cf}
.f{display:block;font-size:12px;color:#666;overflow-wrap:anywhere}
figure{margin:.4em 0;max-width:640px}
figure .t{width:100%}
[hidden]{display:none!important}
@media (max-width:480px){body{font-size:14px}header{padding:.5em}main{padding:.3em .5em}ul{grid-template-columns:repeat(auto-fill,minmax(130px,1fr));gap:6px}}
@media (prefers-color-scheme:dark){body{background:#1b1b1b;color:#eee}header,li{background:#262626;border-color:#444}.sum,#note,.hint,.f,h2 small,h3 small{color:#aaa}#note code{background:#333}.n.copied{background:#2d4d2d}#q{background:#111;color:#eee}}
)";

// Filtering, copying and the list itself. Every entry stands in the page
// inside <noscript>, so that the page shows them all without scripts; with
// scripts the browser keeps that part as one text, and the script puts on
// screen only as many entries as the window needs, adding more while the
// user scrolls. A filter then only goes over an array of texts.
constexpr std::string_view kScript = R"((function(){
var d=document,main=d.querySelector('main'),ns=main&&main.querySelector('noscript');
if(!ns)return;
d.documentElement.className+=' js';
var q=d.getElementById('q'),n=d.getElementById('n'),note=d.getElementById('note');
var groups=[],sections=[],items=[],group=-1,section=-1;
var lines=ns.textContent.split('\n');
function text(s){return s.replace(/&lt;/g,'<').replace(/&gt;/g,'>').replace(/&quot;/g,'"').replace(/&#39;/g,"'").replace(/&amp;/g,'&');}
for(var i=0;i<lines.length;i++){
  var l=lines[i];
  if(l.lastIndexOf('<li>',0)===0){
    var m=/<code class=n tabindex=0>(.*?)<\/code><span class=f>(.*?)<\/span>/.exec(l);
    items.push({html:l,s:section,key:m?(text(m[1])+'\n'+text(m[2])).toLowerCase():''});
  }else if(l.lastIndexOf('<section>',0)===0){sections.push({html:l+'</ul></section>',g:group});section=sections.length-1;}
  else if(l.lastIndexOf('<div class="group">',0)===0){groups.push(l+'</div>');group=groups.length-1;}
  else if(l==='</div>')group=-1;
}
ns.remove();
var list=d.createElement('div'),more=d.createElement('div');
main.appendChild(list);main.appendChild(more);
var shown=items,done=0,lastS=-1,lastG=-1,ul=null,box=list;
function fragment(html){var t=d.createElement('template');t.innerHTML=html;return t.content.firstChild;}
function render(count){
  var end=Math.min(shown.length,done+count),html='';
  function flush(){if(html){ul.insertAdjacentHTML('beforeend',html);html='';}}
  for(;done<end;done++){
    var it=shown[done];
    if(it.s!==lastS){
      flush();
      var sec=sections[it.s];
      if(sec.g!==lastG){box=sec.g<0?list:list.appendChild(fragment(groups[sec.g]));lastG=sec.g;}
      ul=box.appendChild(fragment(sec.html)).querySelector('ul');lastS=it.s;
    }
    html+=it.html;
  }
  flush();
}
function reset(){list.textContent='';done=0;lastS=-1;lastG=-1;render(400);count();}
function count(){n.textContent=shown.length+' of '+items.length+' shown';}
if('IntersectionObserver' in window){
  new IntersectionObserver(function(e){if(e[0].isIntersecting&&done<shown.length)render(400);},{rootMargin:'2000px'}).observe(more);
}else render(items.length);
function filter(){
  var terms=q.value.toLowerCase().split(/\s+/).filter(Boolean);
  shown=terms.length?items.filter(function(it){for(var t=0;t<terms.length;t++)if(it.key.indexOf(terms[t])<0)return false;return true;}):items;
  window.scrollTo(0,0);
  reset();
}
var timer=0;
q.addEventListener('input',function(){clearTimeout(timer);timer=setTimeout(filter,items.length>20000?60:0);});
q.addEventListener('keydown',function(e){if(e.key==='Escape'&&q.value){q.value='';filter();}});
d.addEventListener('keydown',function(e){
  if(e.key==='/'&&d.activeElement!==q&&!e.ctrlKey&&!e.metaKey&&!e.altKey){e.preventDefault();q.focus();q.select();}
  else if(e.key==='Enter'&&e.target.classList&&e.target.classList.contains('n'))copy(e.target);
});
function copy(el){
  var t=el.textContent;
  function ok(){el.classList.add('copied');setTimeout(function(){el.classList.remove('copied');},900);}
  function old(){var r=d.createRange();r.selectNodeContents(el);var s=getSelection();s.removeAllRanges();s.addRange(r);try{if(d.execCommand('copy'))ok();}catch(x){}}
  if(navigator.clipboard&&navigator.clipboard.writeText)navigator.clipboard.writeText(t).then(ok,old);else old();
}
d.addEventListener('click',function(e){var el=e.target;if(el.classList&&el.classList.contains('n'))copy(el);});
d.addEventListener('load',function(e){if(e.target.tagName==='IMG'&&note)note.hidden=true;},true);
d.addEventListener('error',function(e){if(e.target.tagName==='IMG')e.target.style.visibility='hidden';},true);
reset();
})();
)";

void appendNumber(std::string& out, double value) {
  char digits[48];
  const auto [last, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
  (void)error;  // four decimals of a percentage always fit
  std::string_view text(digits, static_cast<std::size_t>(last - digits));
  while (text.ends_with('0')) text.remove_suffix(1);
  // The zeros must go first; the dot stops that loop, so the zeros of 100 in front of it survive.
  if (text.ends_with('.')) text.remove_suffix(1);
  // A zero offset multiplied by -100 gives negative zero, which prints as -0.0000 and arrives here
  // as -0.
  if (text == "-0") text = "0";
  out.append(text);
}

// The largest 64-bit value has 20 digits, so the buffer suffices and the error code can be
// dropped. to_chars writes no terminator, so the length comes from its end pointer.
void appendUnsigned(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto [last, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  out.append(digits, static_cast<std::size_t>(last - digits));
}

// Besides protecting the markup this keeps a name on one line, since a newline counts as a control
// character; the script depends on that when it splits the list at newlines. Its text() function
// undoes these five entities for the filter, so a new entity here needs a counterpart there.
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would
        // be negative there, fall below 0x20 and be replaced.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          out += "\xEF\xBF\xBD";  // U+FFFD: a control character has no place in the page
        else
          out += c;
    }
  }
}

// The crop of a thumbnail: the frame image scaled so that one cell fills
// the thumbnail box, shifted by the cell's column and row (--c, --r).
void appendCropStyle(std::string& out, const CataloguePage& page) {
  const FrameGrid grid = frameGridFor(page.layout);
  // A grid of one cell needs no crop. appendEntry leaves out --c and --r under the same condition,
  // so the two tests must agree.
  const bool cells = grid.columns * grid.rows > 1;
  const FrameRect first = cellRect(page.layout, 0);
  // The cell is given in fractions of the frame, so its true shape needs the pixel size: on the
  // default 4 x 3 grid, 0.253125 of 320 by 0.3375 of 240 is 81 by 81, a square.
  const double aspect = (first.width * page.imageWidth) / (first.height * page.imageHeight);
  out += ".t{aspect-ratio:";
  // An image width or height of zero gives no usable ratio, and the box becomes square.
  appendNumber(out, page.imageWidth && page.imageHeight ? aspect : 1);
  out += "}\n";
  if (!cells) {
    out += ".t img{width:100%;height:100%;left:0;top:0}\n";
    return;
  }
  // A cell is as wide as the step from one column to the next, so the
  // image moves by one box width per column and one box height per row.
  out += ".t img{width:";
  // Percentages refer to the thumbnail box, so the image grows by the inverse of the cell's share:
  // a cell 0.253125 of the frame wide needs an image 395.0617% as wide as the box.
  appendNumber(out, 100 / first.width);
  out += "%;height:";
  appendNumber(out, 100 / first.height);
  out += "%;left:calc(";
  // Takes back the first cell's own offset, in units of the cell size. The cell may start outside
  // the frame: a left edge of -0.00625 with the width above gives +2.4691%, which moves the image
  // to the right.
  appendNumber(out, -100 * first.left / first.width);
  out += "% - var(--c)*100%);top:calc(";
  appendNumber(out, -100 * first.top / first.height);
  out += "% - var(--r)*100%)}\n";
}

// Buffer and counters for one page. writeCataloguePage fills this aggregate by position, so
// reordering the fields changes what they receive. page and stream are references and must outlive
// the writer, and page.samplesPerImage must not be zero, because appendEntry divides by it.
struct PageWriter {
  const CataloguePage& page;
  std::ostream& stream;
  std::string out;
  // Number of the last frame, which equals the frame count as frames start at 1. File names depend
  // on it: a lone frame carries no number, while the first of two does.
  std::uint32_t finalFrame = 0;
  std::uint32_t k = 0;  // entries written so far
  // Must come from the same layout as the crop rules, or --c and --r would point at other cells.
  FrameGrid grid;
  // When false, thumbnails stay empty boxes in which the style prints its placeholder text.
  bool framesShown = false;

  // Passes the buffer on once it holds 64 KiB, so a long list is not kept in memory whole. It
  // empties the buffer, so no position in it may be kept across appendEntry.
  void flushIfLarge() {
    if (out.size() < (1u << 16)) return;
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
  }

  // Leaves the tag open so that the caller can add a style attribute; the caller must write the
  // closing bracket. The path is percent-encoded for the URL first and escaped for the attribute
  // after that.
  void appendFrameImage(std::uint32_t frame) {
    out += "<img src=\"";
    appendEscaped(out, urlForPath(frameFileName(page.naming, frame, finalFrame)));
    out += "\" alt=\"\" loading=lazy";
  }

  // Turns the running counter into a place: with 12 samples per image the 14th name has k = 13, so
  // its frame is 13 / 12 + 1 = 2 and its cell 13 % 12 = 1. The counter moves on without a
  // thumbnail too, since the template layout starts its frames by it.
  void appendEntry(std::string_view name, std::string_view file, bool withThumbnail) {
    const std::uint32_t frame = k / page.samplesPerImage + 1;
    const std::uint32_t cell = k % page.samplesPerImage;
    ++k;
    out += "<li>";
    if (withThumbnail) {
      out += "<span class=t>";
      if (framesShown) {
        appendFrameImage(frame);
        if (grid.columns * grid.rows > 1) {
          out += " style=\"--c:";
          // Cells fill a row before the next one begins: cell 5 on four columns is column 1, row
          // 1.
          appendUnsigned(out, cell % grid.columns);
          out += ";--r:";
          appendUnsigned(out, cell / grid.columns);
          out += '"';
        }
        out += '>';
      }
      out += "</span>";
    }
    // The script's regular expression matches this markup literally; with a changed attribute the
    // entries would get an empty filter key and no search would find them.
    out += "<code class=n tabindex=0>";
    appendEscaped(out, name);
    out += "</code><span class=f>";
    appendEscaped(out, file);
    out += "</span></li>\n";
    flushIfLarge();
  }

  // The tag is written as it stands and must be a plain element name. No line break follows,
  // because the heading shares its line with the section or group tag in front of it.
  void appendHeading(std::string_view tag, std::string_view path) {
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, fileNameOf(path));
    out += "<small>";
    appendEscaped(out, path);
    out += "</small></";
    out += tag;
    out += '>';
  }

  // The entries of one source, as a section of the page.
  void appendSource(const TIncludesListList& catalogue, std::size_t g, std::size_t s,
                    std::string_view tag) {
    const std::string& path = catalogue.sourceKey(g, s);
    const std::string file = fileNameOf(path);
    out += "<section>";
    appendHeading(tag, path);
    out += "<ul>\n";  // the section's first line, as the script reads it
    for (std::size_t i = 0; i < catalogue.nameCount(g, s); ++i)
      appendEntry(catalogue.nameAt(g, s, i), file, true);
    // The script skips this line and adds the closing tags itself to the opening line it stored.
    out += "</ul></section>\n";
  }
};

}  // namespace

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscaped(out, text);
  return out;
}

std::string urlForPath(std::string_view path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  // The drive prefix is copied ahead of the loop, which would turn its colon into %3A.
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    out = "file:///";
    out += path.substr(0, 2);
    path.remove_prefix(2);
  }
  for (char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Explicit ranges keep the locale out of the decision. The bytes of a non-ASCII UTF-8
    // character match none of them and are encoded one by one.
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else if (c == '\\') {
      out += '/';
    } else {
      out += '%';
      // High half first: # is 0x23 and becomes %23, so it cannot start a URL fragment.
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// The script goes last because it looks up the main element and its noscript part as soon as it
// runs. selection.catalogue must not be null, and names are read from it while writing. A failed
// write shows in the state of the stream.
void writeCataloguePage(std::ostream& out, const CataloguePage& page, const Selection& selection) {
  const TIncludesListList& catalogue = *selection.catalogue;
  const std::uint64_t total = selection.nameCount;
  const std::size_t sources = selection.sources.size();
  // Zero samples per image counts as 1, as the value is a divisor in appendEntry and in the
  // template loop. The corrected value sits in a copy that the writer refers to, so the copy must
  // live as long as the writer.
  const std::uint32_t perImage = page.samplesPerImage ? page.samplesPerImage : 1;
  CataloguePage fixed = page;
  fixed.samplesPerImage = perImage;
  PageWriter writer{fixed,
                    out,
                    {},
                    imageCountFor(static_cast<std::uint32_t>(total), perImage),
                    0,
                    frameGridFor(fixed.layout),
                    browserShows(fixed.naming)};
  std::string& o = writer.out;
  o.reserve(1u << 17);

  const std::string& kind = page.kindPlural;
  o += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  appendEscaped(o, page.sceneBase);
  o += " \xE2\x80\x93 ";
  appendUnsigned(o, total);
  o += ' ';
  o += kind;
  o += "</title>\n<style>\n";
  o += kStyle;
  appendCropStyle(o, fixed);
  o += "</style>\n</head>\n<body>\n<header>\n<h1>";
  appendEscaped(o, page.sceneBase);
  o += "</h1>\n<p class=\"sum\">";
  appendUnsigned(o, total);
  o += ' ';
  o += kind;
  o += " from ";
  appendUnsigned(o, sources);
  o += sources == 1 ? " file" : " files";
  o += ", on ";
  appendUnsigned(o, writer.finalFrame);
  o += writer.finalFrame == 1 ? " frame" : " frames";
  o += ".</p>\n<div class=\"bar\"><input id=\"q\" type=\"search\" placeholder=\"Filter by name "
       "or file (press /)\" aria-label=\"Filter by name or file\" autocomplete=\"off\" "
       "spellcheck=\"false\"><output id=\"n\" aria-live=\"polite\">";
  // Starting text of the counter, which the script rewrites when it resets the list. The style
  // hides the bar until the script has marked the page.
  appendUnsigned(o, total);
  o += " of ";
  appendUnsigned(o, total);
  o += " shown</output><span class=\"hint\">Click a name, or press Enter on it, to copy "
       "it.</span></div>\n<p id=\"note\">";
  // The order of these tests matters: with file output off framesShown is false too, and the
  // second branch would then blame the file type.
  if (!fixed.naming.written) {
    o += "The configuration file switches POV-Ray's file output off, so there are no frames "
         "to show.";
  } else if (!writer.framesShown) {
    o += "POV-Ray writes the frames as ";
    appendEscaped(o, fixed.naming.extension);
    o += " files, which browsers do not show; with Output_File_Type=N in the configuration "
         "file they become PNG files the page shows.";
  } else {
    o += "The thumbnails appear once the frames are rendered: in the folder of this page run "
         "<code>povray ";
    appendEscaped(o, page.settingsFile);
    o += "</code> and reload the page.";
  }
  // With scripts on, a browser keeps the content of noscript as plain text, entities included, and
  // the script reads its lines from there. Escaping stops a name from closing the element early.
  o += "</p>\n</header>\n<main><noscript>\n";

  if (fixed.layout == LayoutMode::Template) {
    // The program does not know where a template puts its samples: each
    // frame is shown whole, with the names it holds.
    std::uint32_t frame = 0;
    for (const auto& [g, s] : selection.sources) {
      const std::string file = fileNameOf(catalogue.sourceKey(g, s));
      for (std::size_t i = 0; i < catalogue.nameCount(g, s); ++i) {
        // A multiple of perImage means the previous frame is full: 5 names at 2 per image open
        // sections at k = 0, 2 and 4. Frames are cut by count and not by source, so one section
        // can hold names from several files.
        if (writer.k % perImage == 0) {
          if (frame) o += "</ul></section>\n";
          ++frame;
          o += "<section><h2>Frame ";
          appendUnsigned(o, frame);
          o += "</h2><figure><span class=t>";
          if (writer.framesShown) {
            writer.appendFrameImage(frame);
            o += '>';
          }
          o += "</span></figure><ul>\n";
        }
        writer.appendEntry(catalogue.nameAt(g, s, i), file, false);
      }
    }
    // Without names no section was opened, so there is none to close.
    if (frame) o += "</ul></section>\n";
  } else {
    // The largest index stands for no group yet, so a first group with index 0 still gets its
    // heading.
    std::size_t lastGroup = static_cast<std::size_t>(-1);
    for (const auto& [g, s] : selection.sources) {
      // A group opens when the index changes, so the sources of one group must be adjacent in the
      // selection, or its heading would be repeated.
      if (fixed.listGroups && g != lastGroup) {
        if (lastGroup != static_cast<std::size_t>(-1)) o += "</div>\n";
        o += "<div class=\"group\">";
        writer.appendHeading("h2", catalogue.groupKey(g));
        // Ends the line the script stores for the group. The closing div needs a line to itself as
        // well, since the script compares that line as a whole.
        o += '\n';
        lastGroup = g;
      }
      writer.appendSource(catalogue, g, s, fixed.listGroups ? "h3" : "h2");
    }
    if (lastGroup != static_cast<std::size_t>(-1)) o += "</div>\n";
  }
  o += "</noscript></main>\n<script>\n";
  o += kScript;
  o += "</script>\n</body>\n</html>\n";
  // Writes what flushIfLarge has left in the buffer.
  out.write(o.data(), static_cast<std::streamsize>(o.size()));
}
