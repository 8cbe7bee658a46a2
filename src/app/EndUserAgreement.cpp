#include "app/EndUserAgreement.h"

#include <string>

#include "base/Product.h"

namespace app {

// What it says about storage and the network must stay true to the program:
// the worksheet PDF path (AppDelegate::makeClientPdfFilePath), the settings
// file (tesk::Settings), the web view's folders (WebKit's defaults, named
// after the program "tesk-zizo"), the update request and its time limits
// (UpdateService::jsonHttpRequest, UpdateService::startupTimeoutSeconds).
namespace {

// The text names the product through "{product}".
std::string withProductName(std::string text) {
  const std::string mark = "{product}";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
    text.replace(at, mark.size(), tesk::kProductName);
  return text;
}

}  // namespace

const char* endUserAgreementHtml() {
  static const std::string html = withProductName(R"html(<html><body>
<h2><font color="#1F3A5F">{product}: End-User Agreement</font></h2>
<p>This agreement is between you and TESK Zizo, the maker of {product}
(&ldquo;the program&rdquo;). By installing or using the program you accept it. If you do
not accept it, do not use the program.</p>

<h3><font color="#1F3A5F">1. Your licence</font></h3>
<p>TESK Zizo gives you a licence to install and use the program to prepare child support
guideline worksheets and the related documents, in your practice or for your own case.
The licence is personal and non-exclusive: you may keep copies for backup, but you may not
sell, rent, lend or pass on the program, or remove its notices. The program, its documents
and its forms remain the property of TESK Zizo. The licence ends if you break this agreement;
then stop using the program and delete your copies.</p>

<h3><font color="#1F3A5F">2. A calculator, not legal advice</font></h3>
<p>The program applies the Maryland Child Support Guidelines to the figures you enter and
prints worksheets from them. It does not give legal advice and does not replace the judgement
of a lawyer. Its results are only as good as the figures you give it.
<b>The court decides</b> the amount of support, and may depart from the guidelines.
Check every worksheet before you file it or rely on it.</p>
<p>The financial statement worksheets that come with the program help you gather your figures.
They are not court forms: copy the figures onto the financial statement the court requires.</p>

<h3><font color="#1F3A5F">3. No warranty</font></h3>
<p>The program is provided &ldquo;as is&rdquo;, without any warranty, express or implied,
including any warranty that it is free of errors or fit for a particular purpose. As far as
the law allows, TESK Zizo is not liable for any loss that comes from using the program,
including a mistake in a worksheet or in an order based on one.</p>

<h3><font color="#1F3A5F">4. What the program keeps on this computer</font></h3>
<ul>
<li><b>Case files</b> (&ldquo;.cml&rdquo;) and <b>copies of worksheets</b>: only where
you save them, under the names you choose.</li>
<li><b>The latest worksheet</b>: Preview and Print write the worksheet to
<tt>~/.local/share/TeskCalc/client.pdf</tt> (under <tt>$XDG_DATA_HOME</tt> when that is set).
It holds that case's names and figures until the next preview replaces it; delete it when
you no longer need it.</li>
<li><b>Settings</b> in <tt>~/.config/tesk-zizo/tesk-zizo.conf</tt>: the update server and
channel, the versions you chose to skip, the PDF reader for the forms and the sizes of the
windows. No case data.</li>
<li><b>The web view's own files</b>: the alimony calculator is a page shown by WebKit, which
keeps its cache and site storage in <tt>~/.cache/tesk-zizo</tt> and
<tt>~/.local/share/tesk-zizo</tt> (under <tt>$XDG_CACHE_HOME</tt> and <tt>$XDG_DATA_HOME</tt>
when they are set). They hold WebKit's bookkeeping for the calculator's page, which comes with
the program, not the figures you type; you may delete both folders while the program is closed.
The figures are kept only in the alimony file you save (&ldquo;Cal-Alominy.cml&rdquo;, in the
folder you choose).</li>
</ul>
<p>The program keeps nothing else. (The desktop's file dialogs may remember the folders and
files you used, as they do for every program.)</p>

<h3><font color="#1F3A5F">5. What the program sends</font></h3>
<p>Only the <b>update check</b> uses the network. At start-up, and when you choose
Help &gt; Check for Updates, the program looks up the address of the update server
(<tt>updates.teskzizo.com</tt> unless the settings name another) and sends it one HTTP
request: plain and unencrypted, or over HTTPS (encrypted, the server's certificate checked)
when the settings name the server as <tt>https://</tt>. At start-up the program waits at most
3 seconds for the answer, and you may skip the check; from the Help menu it waits up to
10 seconds. The request is:</p>
<pre>GET /mac/update.json HTTP/1.0
Content-type: application/json; charset=utf-8
Host: updates.teskzizo.com
User-Agent: tesk-calc-mac-v1.0</pre>
<p>That is the whole request: it has no body and carries nothing about you, your cases, the
program's version or this computer. Like any server, the update server sees the network
address the request comes from and when it came. The program compares the versions in the
answer with its own here, on this computer.</p>
<p>E-mail Support opens a new message in your own mail program; nothing is sent unless you
send it. The financial statement forms open in your PDF reader, which is given the form's
file and nothing else.</p>

<h3><font color="#1F3A5F">6. The law that applies</font></h3>
<p>This agreement is governed by the law of the State of Maryland.</p>
</body></html>)html");
  return html.c_str();
}

}  // namespace app
