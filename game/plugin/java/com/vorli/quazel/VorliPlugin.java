package com.vorli.quazel;

import java.io.FileInputStream;
import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.security.KeyStore;
import java.security.cert.CertificateException;
import java.security.cert.CertificateFactory;
import java.security.cert.X509Certificate;
import java.time.Duration;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManager;
import javax.net.ssl.TrustManagerFactory;
import javax.net.ssl.X509TrustManager;

/**
 * The web view plugin on the desktop. A phone's web view loads pages in the background and asks its
 * callback about every address before loading it, from a thread of its own; this one does the same and
 * shows the page it loaded in the game's panel (its WebViewHost) when asked to display it.
 */
public final class VorliPlugin {
  /** The activity the plugin runs in, handed over once by the game. */
  public static Object mainActivity;
  /** Desktop: the game's panel. */
  public static volatile WebViewHost host;

  /** A PEM file of one more certificate to trust for https pages (a feed server of the game's own). */
  public static final String TRUSTED_CERTIFICATE_PROPERTY = "vorli.trustedCertificate";

  private static final int MAX_PAGE_BYTES = 1 << 20;
  private static final Duration TIMEOUT = Duration.ofSeconds(10);
  private static final Pattern TITLE = Pattern.compile("<title>(.*?)</title>", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);
  private static final Pattern IMAGE = Pattern.compile("<img[^>]*\\ssrc=\"([^\"]*)\"", Pattern.CASE_INSENSITIVE);
  private static final Pattern LINK =
      Pattern.compile("<a[^>]*\\shref=\"([^\"]*)\"[^>]*>(.*?)</a>", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);

  private static VorliPlugin instance;

  private final Object lock = new Object();
  private HttpClient client;
  private WebViewCallback callback;
  private Page loaded;
  private boolean shown;
  private int generation;

  /** A page as the panel shows it. */
  private static final class Page {
    String url = "";
    String title = "";
    String picture = "";
    StringBuilder links = new StringBuilder();
  }

  public static synchronized VorliPlugin getInstance() {
    if (instance == null) instance = new VorliPlugin();
    return instance;
  }

  /** Loads url without showing it; pixelShift has no meaning on the desktop. */
  public void loadWebView(String url, int pixelShift, WebViewCallback cb) {
    int gen;
    synchronized (lock) {
      callback = cb;
      loaded = null;
      gen = ++generation;
    }
    navigate(url, cb, gen);
  }

  public void showBrowserView(String url, int pixelScale, WebViewCallback cb) {
    loadWebView(url, pixelScale, cb);
    displayWebView();
  }

  /** Shows the page loaded last, or the one still loading as soon as it arrives. */
  public void displayWebView() {
    Page page;
    synchronized (lock) {
      shown = true;
      page = loaded;
    }
    if (page != null) show(page);
  }

  public void closeWebView() {
    synchronized (lock) {
      shown = false;
    }
    WebViewHost h = host;
    if (h != null) h.hidePage();
  }

  public void closeBrowserView(WebViewCallback cb) {
    closeWebView();
    if (cb != null) cb.closeBrowserView(0);
  }

  /** Desktop: a link of the page shown was tapped; it is asked about like any other address. */
  public void followLink(String url) {
    WebViewCallback cb;
    int gen;
    synchronized (lock) {
      cb = callback;
      gen = generation;
    }
    navigate(url, cb, gen);
  }

  /** Whether a page is loaded (tests and diagnostics). */
  public boolean isLoaded() {
    synchronized (lock) {
      return loaded != null;
    }
  }

  private void navigate(String url, WebViewCallback cb, int gen) {
    Thread t = new Thread(() -> {
      String target = cb == null ? url : cb.redirectURL(url);
      if (target == null) return;
      Page page = fetch(target);
      if (page == null) return;
      boolean show;
      synchronized (lock) {
        if (gen != generation) return;  // a newer load replaced this one
        loaded = page;
        show = shown;
      }
      if (show) show(page);
    }, "VorliPlugin web view");
    t.setDaemon(true);
    t.start();
  }

  private void show(Page page) {
    WebViewHost h = host;
    if (h != null) h.showPage(page.url, page.title, page.picture, page.links.toString());
  }

  private Page fetch(String url) {
    try {
      URI uri = URI.create(url);
      HttpRequest request = HttpRequest.newBuilder(uri).timeout(TIMEOUT).GET().build();
      HttpResponse<InputStream> response = client().send(request, HttpResponse.BodyHandlers.ofInputStream());
      byte[] body;
      try (InputStream in = response.body()) {
        body = in.readNBytes(MAX_PAGE_BYTES);
      }
      if (response.statusCode() >= 400) {
        System.err.println("VorliPlugin: " + url + " answered " + response.statusCode());
        return null;
      }
      return parse(uri, new String(body, StandardCharsets.UTF_8));
    } catch (Exception e) {
      System.err.println("VorliPlugin: cannot load " + url + ": " + e);
      return null;
    }
  }

  private static Page parse(URI base, String html) {
    Page page = new Page();
    page.url = base.toString();
    Matcher title = TITLE.matcher(html);
    if (title.find()) page.title = plain(title.group(1));
    Matcher image = IMAGE.matcher(html);
    if (image.find()) page.picture = base.resolve(image.group(1)).toString();
    Matcher link = LINK.matcher(html);
    while (link.find()) {
      String address = base.resolve(link.group(1).trim()).toString();
      page.links.append(plain(link.group(2))).append('\t').append(address).append('\n');
    }
    return page;
  }

  private static String plain(String html) {
    return html.replaceAll("<[^>]*>", "").replaceAll("[\\t\\n\\r]+", " ").trim();
  }

  private synchronized HttpClient client() throws Exception {
    if (client == null) {
      HttpClient.Builder builder = HttpClient.newBuilder().connectTimeout(TIMEOUT).followRedirects(HttpClient.Redirect.NEVER);
      String extra = System.getProperty(TRUSTED_CERTIFICATE_PROPERTY, "");
      if (!extra.isEmpty()) builder.sslContext(trusting(extra));
      client = builder.build();
    }
    return client;
  }

  /** The system's authorities and one more certificate. */
  private static SSLContext trusting(String pemFile) throws Exception {
    KeyStore extraStore = KeyStore.getInstance(KeyStore.getDefaultType());
    extraStore.load(null, null);
    try (InputStream in = new FileInputStream(pemFile)) {
      int i = 0;
      for (java.security.cert.Certificate c : CertificateFactory.getInstance("X.509").generateCertificates(in)) {
        extraStore.setCertificateEntry("extra" + i++, c);
      }
    }
    X509TrustManager system = trustManager(null);
    X509TrustManager extra = trustManager(extraStore);
    X509TrustManager both = new X509TrustManager() {
      @Override
      public void checkClientTrusted(X509Certificate[] chain, String authType) throws CertificateException {
        system.checkClientTrusted(chain, authType);
      }

      @Override
      public void checkServerTrusted(X509Certificate[] chain, String authType) throws CertificateException {
        try {
          system.checkServerTrusted(chain, authType);
        } catch (CertificateException e) {
          extra.checkServerTrusted(chain, authType);
        }
      }

      @Override
      public X509Certificate[] getAcceptedIssuers() {
        X509Certificate[] a = system.getAcceptedIssuers();
        X509Certificate[] b = extra.getAcceptedIssuers();
        X509Certificate[] all = new X509Certificate[a.length + b.length];
        System.arraycopy(a, 0, all, 0, a.length);
        System.arraycopy(b, 0, all, a.length, b.length);
        return all;
      }
    };
    SSLContext context = SSLContext.getInstance("TLS");
    context.init(null, new TrustManager[] {both}, null);
    return context;
  }

  private static X509TrustManager trustManager(KeyStore store) throws Exception {
    TrustManagerFactory f = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
    f.init(store);
    for (TrustManager m : f.getTrustManagers())
      if (m instanceof X509TrustManager) return (X509TrustManager) m;
    throw new IllegalStateException("no X.509 trust manager");
  }
}
