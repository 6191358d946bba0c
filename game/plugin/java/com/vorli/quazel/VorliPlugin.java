package com.vorli.quazel;

import java.io.FileInputStream;
import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.security.KeyStore;
import java.security.cert.CertificateException;
import java.security.cert.CertificateFactory;
import java.security.cert.X509Certificate;
import java.time.Duration;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionStage;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.Flow;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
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
  private static final int MAX_REDIRECTS = 5;
  /** Each connect, answer and page body must come within this; a server that trickles is cut off. */
  public static volatile long timeoutMillis = 10_000;
  /** A page asked for on the screen that comes later than this after displayWebView is dropped. */
  public static volatile long displayWaitMillis = 5_000;
  private static final Pattern TITLE = Pattern.compile("<title>(.*?)</title>", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);
  private static final Pattern IMAGE = Pattern.compile("<img[^>]*\\ssrc=\"([^\"]*)\"", Pattern.CASE_INSENSITIVE);
  private static final Pattern LINK =
      Pattern.compile("<a[^>]*\\shref=\"([^\"]*)\"[^>]*>(.*?)</a>", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);

  private static VorliPlugin instance;

  private final Object lock = new Object();
  private HttpClient client;
  private WebViewCallback callback;
  private String address;
  private Page loaded;
  private boolean loading;
  private boolean shown;
  private long shownAt;
  private int generation;

  /** A page as the panel shows it. */
  private static final class Page {
    String url = "";
    String title = "";
    String picture = "";
    StringBuilder links = new StringBuilder();
  }

  /** Why a page did not load. */
  private static final class LoadFailure extends Exception {
    LoadFailure(String message) {
      super(message);
    }
  }

  public static synchronized VorliPlugin getInstance() {
    if (instance == null) instance = new VorliPlugin();
    return instance;
  }

  /** Does once, before the first page, what is slow only the first time (the client, a load's thread). */
  public void prepare() {
    try {
      client();
    } catch (Exception e) {
      System.err.println("VorliPlugin: no web client: " + e);
    }
    Thread t = new Thread(() -> {}, "VorliPlugin prepare");
    t.setDaemon(true);
    t.start();
  }

  /** Loads url without showing it; pixelShift has no meaning on the desktop. */
  public void loadWebView(String url, int pixelShift, WebViewCallback cb) {
    int gen;
    synchronized (lock) {
      callback = cb;
      address = url;
      loaded = null;
      loading = true;
      gen = ++generation;
    }
    navigate(url, cb, gen);
  }

  public void showBrowserView(String url, int pixelScale, WebViewCallback cb) {
    loadWebView(url, pixelScale, cb);
    displayWebView();
  }

  /**
   * Shows the page loaded last, or the one still loading if it arrives within displayWaitMillis. A page
   * whose load failed is loaded again.
   */
  public void displayWebView() {
    Page page;
    String again = null;
    WebViewCallback cb;
    int gen;
    synchronized (lock) {
      shown = true;
      shownAt = System.nanoTime();
      page = loaded;
      cb = callback;
      if (page == null && !loading && address != null) {
        again = address;
        loading = true;
      }
      gen = generation;
    }
    if (page != null) show(page);
    if (again != null) navigate(again, cb, gen);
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
      if (target == null) {
        finished(gen);
        return;
      }
      Page page;
      try {
        page = fetch(target);
      } catch (LoadFailure e) {
        if (finished(gen)) failed(target, e.getMessage());
        return;
      }
      boolean show;
      boolean late = false;
      synchronized (lock) {
        if (gen != generation) return;  // a newer load replaced this one
        loaded = page;
        loading = false;
        show = shown;
        if (show && (System.nanoTime() - shownAt) / 1_000_000 > displayWaitMillis) {
          show = false;
          late = true;
          shown = false;
        }
      }
      if (show) show(page);
      if (late) failed(target, "came more than " + displayWaitMillis + " ms after it was asked for and is not shown");
    }, "VorliPlugin web view");
    t.setDaemon(true);
    t.start();
  }

  /** Ends a load without a page; whether it was still the current one. */
  private boolean finished(int gen) {
    synchronized (lock) {
      if (gen != generation) return false;
      loading = false;
      return true;
    }
  }

  private void failed(String url, String cause) {
    WebViewHost h = host;
    if (h != null) {
      h.pageFailed(url, cause);
    } else {
      System.err.println("VorliPlugin: " + url + ": " + cause);
    }
  }

  private void show(Page page) {
    WebViewHost h = host;
    if (h != null) h.showPage(page.url, page.title, page.picture, page.links.toString());
  }

  /** Loads a page, following the server's redirects as long as they stay on https. */
  private Page fetch(String url) throws LoadFailure {
    URI uri;
    try {
      uri = URI.create(url);
    } catch (IllegalArgumentException e) {
      throw new LoadFailure("not an address");
    }
    for (int hop = 0;; ++hop) {
      HttpResponse<byte[]> response = send(uri);
      int status = response.statusCode();
      if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
        String location = response.headers().firstValue("Location").orElse("");
        if (location.isEmpty()) throw new LoadFailure("answered " + status + " without a Location");
        if (hop >= MAX_REDIRECTS) throw new LoadFailure("more than " + MAX_REDIRECTS + " redirects");
        URI next;
        try {
          next = uri.resolve(location.trim());
        } catch (IllegalArgumentException e) {
          throw new LoadFailure("redirect to a malformed address");
        }
        if (!"https".equalsIgnoreCase(next.getScheme()))
          throw new LoadFailure("redirect to " + next.getScheme() + " refused, only https is followed");
        uri = next;
        continue;
      }
      if (status >= 400) throw new LoadFailure("answered " + status);
      return parse(uri, new String(response.body(), StandardCharsets.UTF_8));
    }
  }

  /** One GET, its answer and its body (cut at MAX_PAGE_BYTES) all within timeoutMillis. */
  private HttpResponse<byte[]> send(URI uri) throws LoadFailure {
    long timeout = timeoutMillis;
    CompletableFuture<HttpResponse<byte[]>> future = null;
    try {
      HttpRequest request = HttpRequest.newBuilder(uri).timeout(Duration.ofMillis(timeout)).GET().build();
      future = client().sendAsync(request, info -> new Bounded(MAX_PAGE_BYTES));
      return future.get(timeout, TimeUnit.MILLISECONDS);
    } catch (TimeoutException e) {
      future.cancel(true);
      throw new LoadFailure("took longer than " + timeout + " ms");
    } catch (ExecutionException e) {
      Throwable cause = e.getCause() != null ? e.getCause() : e;
      if (cause instanceof java.net.http.HttpTimeoutException) throw new LoadFailure("took longer than " + timeout + " ms");
      throw new LoadFailure(cause.toString());
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      throw new LoadFailure("interrupted");
    } catch (LoadFailure e) {
      throw e;
    } catch (Exception e) {
      throw new LoadFailure(e.toString());
    }
  }

  /** A body kept up to a limit; the rest is not read. */
  private static final class Bounded implements HttpResponse.BodySubscriber<byte[]> {
    private final int limit;
    private final java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
    private final CompletableFuture<byte[]> result = new CompletableFuture<>();
    private Flow.Subscription subscription;

    Bounded(int limit) {
      this.limit = limit;
    }

    @Override
    public CompletionStage<byte[]> getBody() {
      return result;
    }

    @Override
    public void onSubscribe(Flow.Subscription s) {
      subscription = s;
      s.request(Long.MAX_VALUE);
    }

    @Override
    public void onNext(List<ByteBuffer> buffers) {
      for (ByteBuffer b : buffers) {
        int n = Math.min(b.remaining(), limit - bytes.size());
        byte[] chunk = new byte[n];
        b.get(chunk);
        bytes.write(chunk, 0, n);
      }
      if (bytes.size() >= limit) {
        subscription.cancel();
        result.complete(bytes.toByteArray());
      }
    }

    @Override
    public void onError(Throwable t) {
      result.completeExceptionally(t);
    }

    @Override
    public void onComplete() {
      result.complete(bytes.toByteArray());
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
      HttpClient.Builder builder =
          HttpClient.newBuilder().connectTimeout(Duration.ofMillis(timeoutMillis)).followRedirects(HttpClient.Redirect.NEVER);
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
